// The fixture of the database tests: the workfile-file fixture (record
// hooks, a temporary home) with a folder for databases, no database open
// or registered before or after a test, and helpers that make a database
// and store series in it through the record endpoint.
#pragma once

#include <string>
#include <vector>

#include "core/settings/db_registry_entry.h"
#include "data/series/series.h"
#include "database/database_registry.h"
#include "database/db_io_specification.h"
#include "database/ox_database.h"
#include "database/oxdb/oxdb.h"
#include "workfile/file/database_records.h"
#include "workfile/file/file_fixture.h"

class DatabaseTest : public WorkfileFileTest {
protected:
    void SetUp() override {
        WorkfileFileTest::SetUp();
        Forget();
    }
    void TearDown() override {
        Forget();
        WorkfileFileTest::TearDown();
    }
    static void Forget() {
        CloseAllDatabases();
        oxDBRegistry::Get().Clear();
        oxDBRegistry::Get().ClearConnections();
        OpenDatabaseEntries().Clear();
        DBIOSpecification::PruneRequested() = false;
        clear_error();
        ClearError();
    }
    static DBRegistryEntry EntryOf(const std::string& path) {
        DBRegistryEntry entry;
        entry.path.AssignFromChars(path.c_str());
        entry.format = 1;
        return entry;
    }
    // A new empty database at the path (".odb" appended).
    DBRegistryEntry MakeDatabase(const char* name) {
        DBRegistryEntry entry = EntryOf(PathOf(name) + ".odb");
        EXPECT_TRUE(CreateDatabase(entry, "")) << ErrorCode();
        return entry;
    }
    // A series of the current page with the values and description.
    static series* MakeSeries(const char* name, const std::vector<double>& values, const char* description = "") {
        auto* made = new series(name, 1, 1, kSeriesStored);
        for (size_t k = 0; k < values.size() && static_cast<int>(k) < made->Count(); ++k)
            made->SetValue(static_cast<int>(k), values[k]);
        if (*description) made->SetDescription(description);
        return made;
    }
    static void Store(DBIOSpecification& endpoint, nobject* object) {
        ASSERT_TRUE(StoreObjectInRecord(&endpoint, object->GetNameChars(), object)) << ErrorCode();
    }
};
