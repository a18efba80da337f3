// The fixture of the workfile-file tests: the workfile fixture with the
// object factory registered, a temporary folder for the files, and helpers to
// build pages and read files back as bytes.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/files/disk_buffer.h"
#include "core/files/object_record_access.h"
#include "core/text/vstring.h"
#include "support/scoped_home.h"
#include "workfile/file/object_factory.h"
#include "../page_fixture.h"

class WorkfileFileTest : public WorkfileTest {
protected:
    void SetUp() override {
        WorkfileTest::SetUp();
        RegisterRecordHooks();
    }
    std::string PathOf(const char* name) const { return home_.Root() + "/" + name; }
    static std::vector<unsigned char> Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

private:
    ScopedHome home_;
    ScopedHook<RegisterObjectRecordAccess, GetObjectRecordAccess> factoryHook_{GetObjectRecordAccess()};
};
