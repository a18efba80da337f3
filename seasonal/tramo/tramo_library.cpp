// Loading the TRAMO and SEATS libraries and calling their entries.
#include "seasonal/tramo/tramo_library.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <mutex>

#include "core/text/current_error.h"

const char* const kTramoSeatsLibraries[5] = {"libtramo.so", "libseats.so", "libintramo.so", "libinput.so",
                                             "libentry.so"};

namespace {

// The entries take every argument by address; each file name is a buffer
// of 180 characters followed by the address of an integer holding 180.
using TramoEntry = void (*)(int*, int*, char*, int*, char*, int*, int*, char*, int*, char*, int*, char*, int*);
using SeatsEntry = void (*)(char*, int*, char*, int*, char*, int*, char*, int*, int*, int*, int*);

constexpr int kNameLength = 180;

// A file name blank-padded to 180 characters with a NUL after the last.
struct NameBuffer {
    char text[kNameLength + 1];
    int length = kNameLength;
};

// A path that does not fit would be cut and name another file: refused.
bool FillName(NameBuffer* buffer, const std::string& name) {
    if (name.size() > static_cast<size_t>(kNameLength)) {
        const std::string text = "The path " + name + " is longer than the " + std::to_string(kNameLength) +
                                 " characters TRAMO/SEATS can take.";
        SetErrorWithChars(kErrorMessageInSubject, text.c_str(), nullptr);
        return false;
    }
    std::memset(buffer->text, ' ', kNameLength);
    std::memcpy(buffer->text, name.data(), name.size());
    buffer->text[kNameLength] = '\0';
    buffer->length = kNameLength;
    return true;
}

// The entry of a library, loaded once for the process and kept.
void* LoadEntry(const std::string& path, const char* symbol) {
    static std::mutex lock;
    static std::map<std::string, void*> handles;
    std::lock_guard<std::mutex> guard(lock);
    void*& handle = handles[path];
    if (!handle) handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    void* entry = handle ? ::dlsym(handle, symbol) : nullptr;
    if (!entry) SetErrorWithChars(kErrorFileNotFound, (path + " (" + symbol + ")").c_str(), nullptr);
    return entry;
}

// Runs the call in the working directory and comes back to the caller's
// directory, whatever the call did with it.
template <typename Call>
bool InWorkingDirectory(const std::string& workingDirectory, Call call) {
    const int saved = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (::chdir(workingDirectory.c_str()) != 0) {
        if (saved >= 0) ::close(saved);
        SetErrorWithChars(kErrorFileNotFound, workingDirectory.c_str(), nullptr);
        return false;
    }
    call();
    bool restored = saved >= 0 && ::fchdir(saved) == 0;
    if (saved >= 0) ::close(saved);
    if (!restored) SetErrorWithChars(kErrorMessageInSubject, "The current directory could not be restored after TRAMO/SEATS.", nullptr);
    return restored;
}

}  // namespace

bool CheckTramoSeatsLibraries(const std::string& programDirectory) {
    if (ErrorPending()) return false;
    for (const char* name : kTramoSeatsLibraries) {
        const std::string path = programDirectory + name;
        if (::access(path.c_str(), R_OK) != 0) {
            SetErrorWithChars(kErrorFileNotFound, path.c_str(), nullptr);
            return false;
        }
    }
    return true;
}

bool CallTramo(const std::string& workingDirectory, const std::string& programDirectory) {
    if (ErrorPending()) return false;
    NameBuffer itr, output, graph, serie, text;
    if (!FillName(&itr, workingDirectory + "TRAMO/seats.itr") || !FillName(&output, workingDirectory + "TRAMO/OUTPUT") ||
        !FillName(&graph, workingDirectory + "TRAMO/GRAPH") || !FillName(&serie, workingDirectory + "TRAMO/serie") ||
        !FillName(&text, "oxtramo.out"))
        return false;
    auto entry = reinterpret_cast<TramoEntry>(LoadEntry(programDirectory + kTramoSeatsLibraries[0], "TRAMO"));
    if (!entry) return false;
    int zero = 0, one = 1;
    return InWorkingDirectory(workingDirectory, [&] {
        entry(&zero, &zero, itr.text, &itr.length, output.text, &output.length, &one, graph.text, &graph.length,
              serie.text, &serie.length, text.text, &text.length);
    });
}

bool CallSeats(const std::string& workingDirectory, const std::string& programDirectory) {
    if (ErrorPending()) return false;
    NameBuffer serie, text, output, graph;
    if (!FillName(&serie, workingDirectory + "SEATS/serie2") || !FillName(&text, "oxtramo.out") ||
        !FillName(&output, workingDirectory + "SEATS/OUTPUT") || !FillName(&graph, workingDirectory + "SEATS/GRAPH"))
        return false;
    auto entry = reinterpret_cast<SeatsEntry>(LoadEntry(programDirectory + kTramoSeatsLibraries[1], "SEATS"));
    if (!entry) return false;
    int zero = 0, one = 1;
    return InWorkingDirectory(workingDirectory, [&] {
        entry(serie.text, &serie.length, text.text, &text.length, output.text, &output.length, graph.text,
              &graph.length, &zero, &zero, &one);
    });
}
