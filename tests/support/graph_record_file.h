// A graph's record written alone into a new workfile-format file and read
// back from it: the round trip of the graph record tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/files/disk_buffer.h"
#include "core/files/record_layout.h"
#include "core/files/work_io_file.h"
#include "graph/graph.h"

namespace graphrecordfile {

// Writes the graph's record into a new file; its header.
inline RecordHeader SaveGraph(Graph& graph, const std::string& path) {
    workIOFile file;
    EXPECT_TRUE(file.CreateForWrite(path, 1, false));
    RecordHeader header;
    graph.WriteRecord(&file, &header);
    file.SetLastPage(true);
    EXPECT_TRUE(file.EndPage() && file.Finish(false));
    return header;
}

// The graph of that record, null when the file does not open.
inline std::unique_ptr<Graph> LoadGraph(const std::string& path, const RecordHeader& header) {
    workIOFile file;
    if (!file.OpenForRead(path)) return nullptr;
    diskBuffer cursor(header, &file);
    return std::unique_ptr<Graph>(Graph::ConstructFromRecord(nullptr, &cursor));
}

}  // namespace graphrecordfile
