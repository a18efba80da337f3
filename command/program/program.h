// The program object: a text of command-language lines with the file it
// came from, plain or in the stored encrypted form, and its run.
#pragma once

#include "core/objects/text_object.h"
#include "core/text/vstring.h"

class Program : public TextObject {
public:
    Program();
    ~Program() override;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The file the program was loaded from or saved to; also its name in
    // the list of programs. Paths keep their case: the file system tells
    // names apart by it.
    const vstring& FilePath() const { return filePath_; }
    void SetFilePath(const vstring& path) { filePath_ = path; }

    // The program came from, or is to be saved in, the encrypted form: its
    // lines are never shown, and it is not printed.
    bool Encrypted() const { return encrypted_; }
    void MarkEncrypted() { encrypted_ = true; }

    // Loads the file: the stored encrypted form is recognised and decoded
    // (error 3000 and an empty text when its checksum fails), any other
    // file is plain text. false with the error set.
    bool Load(const vstring& path);
    // Saves in the program's form, through a temporary file in the same
    // folder that replaces the old one only once it is complete.
    bool Save(const vstring& path);

    // Runs the program with the RUN arguments after its name ("%0", "%1",
    // ...). Run from a running program, it takes the running program's
    // place, which never resumes. Returns 1 when any error was raised.
    int Run(const vstring& arguments);

    // Set for a program that FindOrLoadProgram loaded from its file, so
    // that the one who asked takes it over.
    bool LoadedHere() const { return loadedHere_; }
    void SetLoadedHere(bool loaded) { loadedHere_ = loaded; }

    // The open program of that path, or null.
    static Program* FindOpen(const vstring& path);

private:
    // Load's reading and decoding, which may run out of heap memory.
    bool ReadProgramFile(const vstring& path);

    vstring filePath_;
    bool encrypted_ = false;
    bool loadedHere_ = false;
};

// The program of that name: an open one (as given, then with ".prg", then
// in the directory), else one loaded from the file completed with ".prg"
// in the directory (marked LoadedHere). Null with the error set.
Program* FindOrLoadProgram(const vstring& name, const vstring& directory);

// The folder of the running program's file for the length of a run, empty
// otherwise; INCLUDE resolves names against it.
void SetProgramDirectory(const vstring& directory);
const vstring& GetProgramDirectory();
