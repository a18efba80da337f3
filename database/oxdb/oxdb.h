/* The database library: native databases as one SQLite file each (".odb",
 * WAL journal), records as blobs of a size fixed when they are made, names
 * without case, and queries over the fields that a record's stored header
 * gives (name, type, frequency, start, end, observations, description).
 *
 * Every call returns 0 on success. After a failure get_errno and
 * get_errmsg say what went wrong until clear_error; the program maps the
 * numbers once (104 no database, 106 exists, 202 bad password, 304 bad
 * login, 500 illegal name, 501 no record, 502 record exists, 1400 link
 * cache full). Handles are small integers, -1 for none. Everything runs on
 * the calling thread; nothing here is guarded.
 *
 * Passwords are an access check only: the file is not encrypted, and
 * anyone who can read it can read its records with SQLite itself. */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Library error numbers. */
enum {
    OXDB_ERR_NO_DATABASE = 104,
    OXDB_ERR_EXISTS = 106,
    OXDB_ERR_BAD_PASSWORD = 202,
    OXDB_ERR_BAD_LOGIN = 304,
    OXDB_ERR_ILLEGAL_NAME = 500,
    OXDB_ERR_NO_RECORD = 501,
    OXDB_ERR_RECORD_EXISTS = 502,
    OXDB_ERR_CACHE_FULL = 1400,
    OXDB_ERR_FORMAT = 2001,   /* format not available */
    OXDB_ERR_QUERY = 2002,    /* a query text that does not parse */
    OXDB_ERR_IO = 2003,       /* SQLite's own failure, its text in the message */
    OXDB_ERR_HANDLE = 2004,   /* a handle that is not open */
    OXDB_ERR_READ_ONLY = 2005 /* a write through a handle opened for reading */
};

/* Open modes of open_database_ex; OXDB_EXCLUSIVE may be added to either
 * and holds the file's lock until the handle closes. */
enum { OXDB_READ = 0, OXDB_WRITE = 1, OXDB_EXCLUSIVE = 4 };
/* Record modes of open_blob_by_name. */
enum { OXDB_BLOB_READ = 0, OXDB_BLOB_NEW = 1, OXDB_BLOB_REPLACE = 2 };

/* A callback receives a text and returns nonzero to stop the work. */
typedef int (*oxdb_message_handler)(const char* text);

int ox_dbase_initialise_ex(oxdb_message_handler status, oxdb_message_handler warning);
int ox_dbase_cleanup(void);
int set_status_message_handler(oxdb_message_handler handler);
int set_warning_message_handler(oxdb_message_handler handler);

int get_errno(void);
const char* get_errmsg(void);
void clear_error(void);

/* --- databases --------------------------------------------------------------------- */
int open_database_ex(int format, const char* path, int create, int mode, int timeoutMs, const char* server,
                     const char* userName, const char* password, int* handle);
int close_database(int handle);
int check_format(int handle);
int get_format_type(int handle, int* format);
/* -1: not a link database (native files never are). */
int get_link_type(int handle, int* linkType);
/* Record count, file size and the bytes that packing would give back. */
int get_record_file_stats(int handle, int64_t* records, int64_t* fileSize, int64_t* packable);
int get_summary_info(int handle, char* buffer, int size);
int remove_database_ex(int format, const char* path, const char* server, const char* userName, const char* password);
int copy_database_ex(int sourceFormat, const char* sourcePath, const char* sourceServer, const char* sourceUser,
                     const char* sourcePassword, int format, const char* path, const char* server,
                     const char* userName, const char* password, int linkType, int overwrite);
int rename_database_ex(int format, const char* oldPath, const char* newPath, const char* server,
                       const char* userName, const char* password);
/* Copies every record of the database at sourcePath into the open one. */
int rebuild_from(int handle, const char* sourcePath);
int pack_all(int handle);
/* Returns 1 (and the findings in the buffer) when errors were found. */
int check_all(int handle, char* buffer, int size);
int repair_all(int handle);
/* Drops the oldest records until the records fill at most percentKept
 * of the cache limit. */
int prune_database(int handle, int percentKept);
int clear_database(int handle);
int reset_cache(int handle);
/* Empty texts clear a password, null leaves it; a write password also
 * opens for reading. */
int set_database_passwords(int handle, const char* readPassword, const char* writePassword);
int set_connection_info(int handle, const char* connection, const char* databank);
int set_timeout_info(int handle, int connectMs, int conversationMs);
int get_timeout_info(int handle, int* connectMs, int* conversationMs);
/* A cache limit of 0 kilobytes is none; a write that passes the limit
 * succeeds and leaves error 1400. */
int set_cache_control_info(int handle, int days, int kilobytes);
int get_cache_control_info(int handle, int* days, int* kilobytes);

/* One transaction over many writes: after begin_transaction every change
 * through the handle (records written, deleted, renamed, copied, a
 * rebuild) joins one transaction, each record write a savepoint that a
 * failure of its own takes back alone, until end_transaction commits it
 * all (commit nonzero) or takes it all back. Until then no other
 * connection sees any of it, and a process that dies leaves the database
 * as it was before. Closing a handle with its transaction open takes it
 * back. A handle opened for reading refuses begin_transaction; ending a
 * handle without an open transaction does nothing. */
int begin_transaction(int handle);
int end_transaction(int handle, int commit);

/* --- records ----------------------------------------------------------------------- */
/* A new or replacing record is made of size zero bytes and written in place;
 * close_blob commits it and fills its query fields from its header. */
int open_blob_by_name(int handle, const char* name, int mode, int64_t size, int* blob);
int read_blob(int blob, void* buffer, int64_t count);
int write_blob(int blob, const void* buffer, int64_t count);
int seek_blob(int blob, int64_t offset, int origin);
int tell_blob(int blob, int64_t* position);
int blob_size(int blob, int64_t* size);
int close_blob(int blob);
int get_last_record_written(int handle, char* name, int size);
int delete_record_by_name(int handle, const char* name);
/* Deletes the records a query condition selects; *deleted their count. */
int delete_record_by_search(int handle, const char* where, int64_t* deleted);
int rename_record_by_name(int handle, const char* oldName, const char* newName);
int copy_record_by_name(int handle, const char* name, const char* target, int overwrite);
int transfer_record_by_name(int sourceHandle, const char* name, int handle, const char* target, int overwrite);
/* Lines "field: value" separated by "\r\n". */
int get_record_info_by_name(int handle, const char* name, char* buffer, int size);

/* --- queries ----------------------------------------------------------------------- */
/* fields: a comma list of name, type, freq, start, end, obs, description,
 * label, last_write, last_update, is_generated; where: conditions over them
 * (=, <>, <, >, <=, >=, matches with * and ? patterns, and, or, not,
 * parentheses; values bare, numbers or in double quotes); order: fields,
 * each with an optional desc. Values are bound, never spliced into SQL. */
int select_record_by_search(int handle, const char* fields, const char* where, const char* order, int* selection);
/* 0 with the next row (fields joined by commas) or, at the end, an empty
 * buffer; the selection is then finished. */
int read_record(int selection, char* buffer, int size);
int abort_selection(int selection);
int select_record_by_name(int handle, const char* name, const char* fields, char* buffer, int size);

/* --- alias maps: pairs of workfile and database names ---------------------------------- */
int alias_map_create(int* map);
int alias_map_load(int map, const char* file, const char* key);
int alias_map_save(int map, const char* file, const char* key);
int alias_map_insert_entry(int map, const char* lhs, const char* rhs);
int alias_map_lookup_entry_by_lhs(int map, const char* lhs, char* rhs, int size);
int alias_map_lookup_entry_by_rhs(int map, const char* rhs, char* lhs, int size);
int alias_map_read_from_buffer(int map, const char* text);
int alias_map_write_to_buffer(int map, char* buffer, int size);
int alias_map_sort(int map);
int alias_map_unsort(int map);
int alias_map_destroy(int map);

/* --- formats ----------------------------------------------------------------------- */
typedef struct {
    int flags;              /* bit 1 password, bit 2 user name, 4 name field, 8 server, 0x80 own query window */
    int dialogKind;         /* 0 a file, 1 a server */
    const char* extension;  /* default extension, without the dot */
    const char* displayName;
    const char* typeKeyword;
    const char* letterCode;
    int available;          /* 0: listed, but this library cannot open it */
} oxdb_format_attributes;

/* The format ids, ending in 0. */
const int* get_format_list(void);
const oxdb_format_attributes* get_format_attributes(int format);
int filename_to_format(const char* path);
int get_custom_gui(int format);
int run_custom_gui(int handle);

/* Word-processor exchange of the output filters: not on this platform. */
int db_dde_req_init(const char* topic);
int db_dde_req_fetch(const char* item, char* buffer, int size);
int db_dde_poke(const char* item, const char* data);
int db_dde_execute(const char* command);

#ifdef __cplusplus
}
#endif
