// An object's record written into a workfile file of its own, and an object
// read back from such a file's bytes: the round trips of the record tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/files/disk_buffer.h"
#include "core/files/work_io_file.h"
#include "core/text/current_error.h"
#include "workfile/file/object_factory.h"

// The bytes of a file at path holding the object's record; the record's
// header is returned through header.
inline std::vector<unsigned char> WrittenRecordBytes(object& stored, RecordHeader* header, const std::string& path) {
    workIOFile file;
    EXPECT_TRUE(file.CreateForWrite(path, 1, false));
    EXPECT_TRUE(WriteObjectRecord(&file, &stored, header)) << ErrorCode();
    file.SetLastPage(true);
    EXPECT_TRUE(file.EndPage());
    EXPECT_TRUE(file.Finish(false));
    std::vector<unsigned char> bytes;
    FILE* in = std::fopen(path.c_str(), "rb");
    for (int c = std::fgetc(in); c != EOF; c = std::fgetc(in)) bytes.push_back(static_cast<unsigned char>(c));
    std::fclose(in);
    return bytes;
}

// The object the record under header reads back as, null when it is not a T.
template <class T>
std::unique_ptr<T> ReadRecordBytes(std::vector<unsigned char> bytes, const RecordHeader& header, const char* fileName) {
    workIOFile reading;
    EXPECT_TRUE(reading.OpenForReadFromBytes(fileName, std::move(bytes)));
    std::unique_ptr<object> built(ReadObject(&reading, header, nullptr));
    return std::unique_ptr<T>(dynamic_cast<T*>(built.release()));
}
