#!/usr/bin/env python3
"""Writes platform/libraries/*.cpp: our definitions of the functions that
the program calls in the libraries it opens on first use (see
platform/loaded_library.h).

A function newly called in one of these libraries fails the link with an
undefined reference: add its name to the library's list below and run
    python3 tools/library_stubs.py .
from the source folder. The parameter count of each function is read from
the library's own header (gcc -aux-info); the types come from the header's
declaration at compile time, so a stub cannot disagree with it.
Variadic functions and variables are written by hand in
platform/libraries/hand_written.cpp.
"""
import os
import re
import subprocess
import sys
import tempfile

# file, accessor, pkg-config packages (for the include paths), headers,
# functions.
LIBRARIES = [
    ("cairo", "CairoLibrary", ["cairo"], ["cairo.h", "cairo-pdf.h", "cairo-ps.h", "cairo-svg.h"], """
        cairo_arc cairo_arc_negative cairo_clip cairo_close_path cairo_create cairo_destroy cairo_fill
        cairo_fill_preserve cairo_font_extents cairo_font_options_create cairo_font_options_destroy
        cairo_font_options_set_antialias cairo_font_options_set_hint_metrics cairo_font_options_set_hint_style
        cairo_image_surface_create cairo_image_surface_get_data cairo_image_surface_get_stride cairo_line_to
        cairo_move_to cairo_new_path cairo_paint cairo_pattern_add_color_stop_rgb cairo_pattern_create_for_surface
        cairo_pattern_create_linear cairo_pattern_destroy cairo_pattern_set_extend cairo_pattern_set_filter
        cairo_pdf_surface_create cairo_pdf_surface_set_metadata cairo_ps_surface_create cairo_rectangle
        cairo_reset_clip cairo_restore cairo_rotate cairo_save cairo_scale cairo_select_font_face
        cairo_set_antialias cairo_set_fill_rule cairo_set_font_size cairo_set_line_cap cairo_set_line_join
        cairo_set_line_width cairo_set_miter_limit cairo_set_source cairo_set_source_rgb cairo_set_source_surface
        cairo_show_page cairo_show_text cairo_stroke cairo_stroke_preserve cairo_surface_destroy
        cairo_surface_finish cairo_surface_flush cairo_surface_mark_dirty cairo_surface_status
        cairo_surface_write_to_png cairo_surface_write_to_png_stream cairo_svg_surface_create_for_stream
        cairo_text_extents cairo_translate"""),
    ("pango", "PangoLibrary", ["pango"], ["pango/pango.h"], """
        pango_attr_list_insert pango_attr_list_new pango_attr_list_unref pango_attr_strikethrough_new
        pango_attr_underline_new pango_context_get_matrix pango_context_get_metrics pango_context_set_matrix
        pango_font_description_free pango_font_description_get_size pango_font_description_new
        pango_font_description_set_absolute_size pango_font_description_set_family
        pango_font_description_set_style pango_font_description_set_weight pango_font_family_get_name
        pango_font_map_create_context pango_font_map_list_families pango_font_metrics_get_approximate_char_width
        pango_font_metrics_get_ascent pango_font_metrics_get_descent pango_font_metrics_unref
        pango_layout_context_changed pango_layout_get_extents pango_layout_get_pixel_extents pango_layout_new
        pango_layout_set_attributes pango_layout_set_font_description pango_layout_set_text pango_matrix_rotate
        pango_matrix_transform_pixel_rectangle"""),
    ("pangocairo", "PangoCairoLibrary", ["pangocairo"], ["pango/pangocairo.h"], """
        pango_cairo_context_set_font_options pango_cairo_context_set_resolution pango_cairo_font_map_get_default
        pango_cairo_font_map_new pango_cairo_show_layout"""),
    ("gobject", "GObjectLibrary", ["gobject-2.0"], ["glib-object.h"], "g_object_unref"),
    ("glib", "GLibLibrary", ["glib-2.0"], ["glib.h"], "g_error_free g_free g_log_default_handler g_log_set_handler"),
    ("fontconfig", "FontconfigLibrary", ["fontconfig"], ["fontconfig/fontconfig.h"], """
        FcFontList FcFontSetDestroy FcInit FcObjectSetDestroy FcPatternCreate FcPatternDestroy
        FcPatternGetString"""),
    ("cups", "CupsLibrary", [], ["cups/cups.h"], """
        cupsFreeDests cupsGetDest cupsGetDests2 cupsGetOption cupsLastErrorString cupsPrintFile"""),
    ("curl", "CurlLibrary", ["libcurl"], ["curl/curl.h"], """
        curl_easy_cleanup curl_easy_escape curl_easy_init curl_easy_perform curl_easy_reset curl_easy_strerror
        curl_free curl_global_init curl_slist_append curl_slist_free_all"""),
    ("sqlite", "SqliteLibrary", [], ["sqlite3.h"], """
        sqlite3_backup_finish sqlite3_backup_init sqlite3_backup_step sqlite3_bind_blob sqlite3_bind_double
        sqlite3_bind_int sqlite3_bind_int64 sqlite3_bind_text sqlite3_blob_close sqlite3_blob_open
        sqlite3_blob_read sqlite3_blob_write sqlite3_busy_timeout sqlite3_changes sqlite3_close
        sqlite3_column_blob sqlite3_column_bytes sqlite3_column_int64 sqlite3_column_text sqlite3_column_type
        sqlite3_create_function sqlite3_db_handle sqlite3_errmsg sqlite3_exec sqlite3_finalize sqlite3_free
        sqlite3_get_autocommit sqlite3_last_insert_rowid sqlite3_open_v2 sqlite3_prepare_v2 sqlite3_reset
        sqlite3_result_int sqlite3_step sqlite3_value_text sqlite3_wal_checkpoint_v2"""),
    ("odbc", "OdbcLibrary", ["odbc"], ["sql.h", "sqlext.h"], """
        SQLAllocHandle SQLBindParameter SQLDescribeCol SQLDisconnect SQLDriverConnect SQLEndTran SQLExecDirect
        SQLExecute SQLFetch SQLFreeHandle SQLGetData SQLGetDiagRec SQLNumResultCols SQLPrepare SQLSetConnectAttr
        SQLSetEnvAttr SQLTables"""),
    ("readstat", "ReadStatLibrary", [], ["readstat.h"], """
        readstat_add_label_set readstat_add_variable readstat_begin_row readstat_begin_writing_dta
        readstat_begin_writing_sav readstat_begin_writing_xport readstat_double_value readstat_end_row
        readstat_end_writing readstat_error_message readstat_get_file_label readstat_get_row_count
        readstat_get_table_name readstat_get_var_count readstat_insert_double_value readstat_insert_int32_value
        readstat_insert_missing_value readstat_insert_string_value readstat_label_double_value
        readstat_label_int32_value readstat_label_string_value readstat_parse_dta readstat_parse_por
        readstat_parse_sas7bdat readstat_parse_sav readstat_parse_xport readstat_parser_free
        readstat_parser_init readstat_set_close_handler readstat_set_data_writer readstat_set_error_handler
        readstat_set_io_ctx readstat_set_metadata_handler readstat_set_open_handler readstat_set_read_handler
        readstat_set_row_limit readstat_set_row_offset readstat_set_seek_handler readstat_set_update_handler
        readstat_set_value_handler readstat_set_value_label_handler readstat_set_variable_handler
        readstat_string_value readstat_value_is_defined_missing readstat_value_is_system_missing
        readstat_value_type_class readstat_variable_get_format readstat_variable_get_index
        readstat_variable_get_label readstat_variable_get_name readstat_variable_get_storage_width
        readstat_variable_get_type_class readstat_variable_set_format readstat_variable_set_label
        readstat_variable_set_label_set readstat_writer_free readstat_writer_init
        readstat_writer_set_error_handler readstat_writer_set_file_format_version
        readstat_writer_set_file_label"""),
    ("xlsxwriter", "XlsxWriterLibrary", ["xlsxwriter"], ["xlsxwriter.h"], """
        format_set_num_format lxw_strerror workbook_add_format workbook_add_worksheet workbook_close
        workbook_new worksheet_write_number worksheet_write_string"""),
    ("zip", "ZipLibrary", ["libzip"], ["zip.h"], "zip_close zip_fclose zip_fopen zip_fread zip_open zip_stat"),
    ("xml2", "Xml2Library", ["libxml-2.0"], ["libxml/parser.h", "libxml/tree.h", "libxml/HTMLparser.h"], """
        htmlReadFile xmlDocGetRootElement xmlFreeDoc xmlGetNsProp xmlGetProp xmlNodeGetContent xmlReadMemory
        xmlStrcasecmp"""),
    ("gsf", "GsfLibrary", ["libgsf-1"], ["gsf/gsf-infile-msole.h", "gsf/gsf-infile.h", "gsf/gsf-input-stdio.h",
                                         "gsf/gsf-input.h", "gsf/gsf-utils.h"], """
        gsf_infile_child_by_index gsf_infile_msole_new gsf_infile_name_by_index gsf_infile_num_children
        gsf_init gsf_input_read gsf_input_size gsf_input_stdio_new"""),
    ("png", "PngLibrary", ["libpng"], ["png.h"], """
        png_create_info_struct png_create_write_struct png_destroy_write_struct png_init_io png_set_IHDR
        png_set_compression_level png_set_filter png_set_longjmp_fn png_set_pHYs png_write_end png_write_info
        png_write_row"""),
    ("jpeg", "JpegLibrary", [], ["cstdio", "jpeglib.h"], """
        jpeg_CreateCompress jpeg_destroy_compress jpeg_finish_compress jpeg_set_defaults jpeg_set_quality
        jpeg_start_compress jpeg_std_error jpeg_stdio_dest jpeg_write_scanlines"""),
    ("gif", "GifLibrary", [], ["gif_lib.h"], """
        EGifCloseFile EGifOpenFileName EGifPutImageDesc EGifPutLine EGifPutScreenDesc GifFreeMapObject
        GifMakeMapObject"""),
]

# OpenBLAS is declared by our own C++ header, whose declarations are read
# here directly; its stubs belong to the matrix library that owns the header.
OPENBLAS = ("matrix/dense/lapack_blas_stubs.cpp", "OpenBlasLibrary", "matrix/dense/lapack_blas.h", """
    daxpy_ dcopy_ ddot_ dgecon_ dgeev_ dgels_ dgelss_ dgemm_ dgemv_ dgeqp3_ dgeqrf_ dgesdd_ dgesvd_ dgetrf2_ dgetrf_
    dgetri_ dgetrs_ dlacn2_ dlaev2_ dlange_ dlansb_ dlansp_ dlapmt_ dlaswp_ dnrm2_ dorgqr_ dormqr_ dpbcon_ dpbtrf_ dpocon_
    dpotrf_ dpotri_ dppcon_ dpptrf_ dpptri_ dpptrs_ drotg_ dscal_ dspcon_ dspev_ dspevd_ dspmv_ dspr_ dsptrf_ dsptri_
    dswap_ dsycon_ dsyrk_ dsytrf_ dsytri_ dtpsv_ dtptrs_ dtrcon_ dtrsm_ dtrsv_ dtrtri_
    openblas_get_num_threads openblas_set_num_threads""")


DESCRIPTION = {
    "cairo": "cairo's drawing surfaces", "pango": "Pango's text layout", "pangocairo": "Pango's cairo fonts",
    "gobject": "GObject's reference counts", "glib": "GLib's memory, errors and messages",
    "fontconfig": "fontconfig's font lists", "cups": "the CUPS print system", "curl": "libcurl's transfers",
    "sqlite": "SQLite's databases", "odbc": "unixODBC's data sources", "readstat": "ReadStat's dataset files",
    "xlsxwriter": "libxlsxwriter's .xlsx writer", "zip": "libzip's archives",
    "xml2": "libxml2's parsers", "gsf": "libgsf's compound files", "png": "libpng's encoder",
    "jpeg": "libjpeg's encoder", "gif": "giflib's encoder",
}


def prototypes(packages, headers):
    """Parameter counts of every function the headers declare."""
    flags = []
    if packages:
        flags = subprocess.run(["pkg-config", "--cflags"] + packages, check=True, capture_output=True,
                               text=True).stdout.split()
    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(folder, "headers.c")
        info = os.path.join(folder, "headers.aux")
        with open(source, "w") as out:
            for header in headers:
                out.write("#include <%s>\n" % ("stdio.h" if header == "cstdio" else header))
        subprocess.run(["gcc", "-c", source, "-o", os.path.join(folder, "headers.o"), "-aux-info", info] + flags,
                       check=True)
        counts = {}
        with open(info) as lines:
            for line in lines:
                for match in re.finditer(r"\b(\w+) \(", line):
                    name = match.group(1)
                    depth, start, commas, text = 0, match.end() - 1, 0, ""
                    for position in range(start, len(line)):
                        character = line[position]
                        if character == "(":
                            depth += 1
                        elif character == ")":
                            depth -= 1
                            if depth == 0:
                                text = line[start + 1:position]
                                break
                        elif character == "," and depth == 1:
                            commas += 1
                    if name not in counts:
                        counts[name] = (0 if text.strip() in ("", "void") else commas + 1, "..." in text)
        return counts


def header_counts(path):
    """Parameter counts of the functions an own header declares, one
    declaration per statement, no function-pointer parameters."""
    text = re.sub(r"//[^\n]*", "", open(path).read())
    counts = {}
    for match in re.finditer(r"\b(\w+)\(([^;]*?)\);", text):
        parameters = match.group(2).strip()
        counts[match.group(1)] = (0 if parameters in ("", "void") else parameters.count(",") + 1, "..." in parameters)
    return counts


def stub_lines(function, accessor, counts):
    count, variadic = counts[function]
    if variadic:
        raise SystemExit("%s is variadic: write it in platform/libraries/hand_written.cpp" % function)
    parameters = ", ".join("OSTREL_STUB_PARAMETER(%s, %d) a%d" % (function, i, i) for i in range(count))
    arguments = ", ".join("a%d" % i for i in range(count))
    return ['extern "C" OSTREL_STUB_RESULT(%s) %s(%s) OSTREL_STUB_NOEXCEPT(%s) {' %
            (function, function, parameters, function),
            "    return OSTREL_LOADED_FUNCTION(::platform::%s(), %s)(%s);" % (accessor, function, arguments),
            "}"]


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "."
    output, accessor, header, functions = OPENBLAS
    counts = header_counts(os.path.join(root, header))
    lines = ["// Generated by tools/library_stubs.py: do not edit.",
             "// The BLAS and LAPACK functions of OpenBLAS, opened on first use (platform/loaded_library.h).",
             '#include "%s"' % header, '#include "platform/loaded_library.h"', ""]
    for function in functions.split():
        lines += stub_lines(function, accessor, counts)
    with open(os.path.join(root, output), "w") as out:
        out.write("\n".join(lines) + "\n")
    for name, accessor, packages, headers, functions in LIBRARIES:
        counts = prototypes(packages, headers)
        lines = ["// Generated by tools/library_stubs.py: do not edit.",
                 "// The functions of %s, opened on first use (platform/loaded_library.h)." % DESCRIPTION[name],
                 '#include "platform/loaded_library.h"', ""]
        lines += ["#include <%s>" % header for header in headers]
        lines.append("")
        for function in functions.split():
            lines += stub_lines(function, accessor, counts)
        with open(os.path.join(root, "platform", "libraries", name + ".cpp"), "w") as out:
            out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
