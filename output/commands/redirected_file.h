// RedirectedFile, the writer of OUTPUT's text and RTF files, which keeps the
// file whole at every instant, a kill of the process included.
//
// The output is kept in two copies that both hold everything up to the last
// flush: the staging copy under a temporary name beside the target, and the
// published copy, which is the target itself. A flush appends the new
// prints to the staging copy, gives the published copy the spare temporary
// name as a second name (a hard link), renames the staging copy over the
// target in one step, then writes the same prints into the other copy, and
// the two swap roles. So the target holds, at any instant, either the file
// it held before the first flush or the output up to some flush, and every
// print is written twice: the cost stays linear in the output's size.
//
// The temporaries are ".NAME.tmp-PID-copy_a" and ".NAME.tmp-PID-copy_b"
// beside the file the target's name leads to (a symbolic link is followed,
// the link stays). A killed writer leaves one or two of them; the next
// writer of the same target removes those whose process is gone. Where the
// folder takes no temporary, no second name or no rename (a read-only
// folder, a file system without hard links, a sticky folder that is not
// the writer's), the file is written in place instead: nothing is lost in
// the common case, but a kill may then leave it cut.
#pragma once

#include <sys/types.h>

#include <string>

// The points of a flush at which the test hook is called.
enum class RedirectedFlushStep {
    kStaged,     // the prints are in the staging copy; the target holds the last flush
    kLinked,     // the published copy has the spare name as well
    kPublished,  // the staging copy is the target now; the other copy lacks the prints
    kLevelled,   // both copies hold the prints again
};
using RedirectedFlushHook = void (*)(RedirectedFlushStep step);
// Test support: called at each point of every flush (null: none, the state
// at start-up). A test that ends the process in the hook sees what a kill
// at that instant leaves.
void SetRedirectedFlushHook(RedirectedFlushHook hook);

class RedirectedFile {
public:
    RedirectedFile() = default;
    // Finishes the file as Finish does.
    ~RedirectedFile();
    RedirectedFile(const RedirectedFile&) = delete;
    RedirectedFile& operator=(const RedirectedFile&) = delete;

    // Starts writing the file that path leads to. With keepOld the output
    // follows what the file holds now (it is copied once into the staging
    // copy); otherwise the file's contents are replaced at the first flush,
    // and a file that does not exist is made then, with the mode a new file
    // gets (0666 less the umask). Copies take an existing file's mode, and
    // its owner and group where the process may give them. Temporaries
    // beside it of writers that are gone are removed first. False with
    // error 46 naming path when the name leads to no regular file that may
    // be written (a folder, a read-only file, a missing folder, a loop of
    // links), 48 when the old contents cannot be copied.
    bool Open(const std::string& path, bool keepOld);
    bool IsOpen() const { return open_; }
    bool WritesInPlace() const { return inPlace_; }

    // The length of the output with the staged prints.
    off_t End() const { return end_; }
    // A descriptor to read the output from (the staging copy, or the file
    // written in place); -1 when not open. The writer keeps it.
    int ReadDescriptor() const { return inPlace_ ? published_ : staging_; }

    // Puts a print at the offset (at most End()), in place of what the
    // output holds from there on (an RTF document's final brace); it
    // reaches the target at the next flush. False with error 48 when the
    // file system refuses it: the print is taken back, the output as it was.
    bool Stage(const std::string& bytes, off_t at);

    // Makes the target hold everything staged (and, after an Open that
    // replaces the file, replaces it even when nothing was staged). False
    // with error 48 when neither copy can be put in place: the target holds
    // what it held at the last flush.
    bool Flush();

    // Flushes, removes the staging copy and closes: the target holds the
    // whole output. False with error 48 as Flush; the temporaries go anyway.
    bool Finish();

    // Closes without flushing: prints staged since the last flush are lost,
    // the temporaries removed, the target as the last flush left it.
    void Discard();

    // Whether the name still leads to the file this writer published, as
    // long as it was made: false once someone removed, replaced, extended
    // or cut it, or the link points elsewhere. True before the first flush.
    bool TargetUnchanged() const;

    // The temporary of one of the two copies (copy 'a' or 'b') of a writer
    // of the process pid for the file target.
    static std::string TemporaryName(const std::string& target, long pid, char copy);

private:
    bool OpenInPlace(bool exists, bool keepOld);
    bool MakeStagingCopy(int from, off_t length);
    bool FallBackInPlace();
    void NotePublished();
    bool Fail(int code);

    bool open_ = false;
    bool inPlace_ = false;
    bool replaceOld_ = false;  // the target's contents are not the output's yet
    std::string named_;
    std::string target_;
    int staging_ = -1;
    int published_ = -1;  // the target as this writer made it; -1 before the first flush
    std::string stagingName_;
    std::string spareName_;
    mode_t mode_ = 0600;
    uid_t owner_ = static_cast<uid_t>(-1);
    gid_t group_ = static_cast<gid_t>(-1);
    dev_t publishedDevice_ = 0;
    ino_t publishedInode_ = 0;
    off_t end_ = 0;
    off_t publishedEnd_ = 0;
    off_t stagedFrom_ = -1;  // the first byte that prints staged since the last flush wrote; -1: none
};
