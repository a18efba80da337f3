# The two set-up commands of the README: `make run` builds ostrel and runs the
# sample program, `make test` builds everything and runs every test but the
# slow ones. Both install the Debian packages they need when they are missing.
#
# With CI=true (as .ci/run sets it; `make ci` is the same), `make test` also
# holds the gates: warnings are errors, the benchmarks are built (they must
# keep compiling, and the unlinked-code check reads them), the sanitizer
# build's tests run (`make asan`), and one clang build (build-fuzz) compiles
# core/ and platform/ refusing global constructors (`make clang-check`) and
# fuzzes the workfile, program and text readers (`make fuzz`). CI's builds
# carry line tables only (DEBUG_INFO=lines), which is all that sanitizer and
# fuzzer reports need; a developer's build keeps full debug information.
#
# `make quick LIB=core` (or LIB=estimation/equation ...) builds one library
# and its test executable and runs those tests: the inner loop.
# `make bench` builds the benchmarks, one executable an area (bench/).

# tidy checks the HTML that table files write, unrtf their RTF and pdftotext
# (poppler-utils) the PDF that PRINT writes, pdfinfo the page a printed graph
# makes (their tests skip without them);
# libcurl fetches files from URLs; end-to-end programs read the files they
# write with Python's csv module and the workfile dumper (python3); graphs
# draw through cairo with Pango for text, in Liberation Sans where a graph
# asks for Arial (its metrics are the same), and export images as PNG, JPEG
# and GIF through libpng, libjpeg and giflib, with ghostscript, libwmf
# (libwmf-bin) and emf2svg reading the PostScript and the Windows and
# enhanced metafiles back in tests (which skip without them); databases are SQLite files
# (libsqlite3-dev, and the sqlite3 shell that tests and the benchmark read
# them with), their passwords hashed by crypt_r (libcrypt-dev); Excel
# workbooks are read through libgsf (libgsf-1-dev); foreign datasets through
# ReadStat (libreadstat-dev), libxlsxwriter
# (libxlsxwriter-dev), libzip and libxml2 (libzip-dev, libxml2-dev) and
# unixODBC (unixodbc-dev), tested over the SQLite ODBC driver
# (libsqliteodbc, odbcinst); formulas are translated into machine code
# through asmjit (libasmjit-dev); the tests of the FTP session run a local
# FTP server on 127.0.0.1 through pyftpdlib (python3-pyftpdlib, for tests only);
# printers are the print system's destinations through libcups (libcups2-dev),
# and the tests check the desktop entry and the mime package with
# desktop-file-validate and xmllint (desktop-file-utils, libxml2-utils);
# the desktop front end (`ostrel --gui`) is Qt 6 Widgets (qt6-base-dev), its
# tests on Qt's offscreen platform plugin (qt6-qpa-plugins) and, on a real X
# server, its xcb plugin under Xvfb (xvfb); everything links
# through lld, several times faster than the default linker.
PACKAGES := cmake ninja-build g++ clang pkg-config libgtest-dev libgmock-dev \
            libbenchmark-dev libopenblas-dev liblapack-dev libedit-dev \
            tidy unrtf poppler-utils libcurl4-openssl-dev python3 ccache \
            libcairo2-dev libpango1.0-dev fonts-liberation2 \
            libpng-dev libjpeg62-turbo-dev libgif-dev ghostscript libwmf-bin emf2svg \
            libsqlite3-dev sqlite3 libcrypt-dev libgsf-1-dev \
            libreadstat-dev libxlsxwriter-dev libzip-dev libxml2-dev \
            unixodbc-dev libsqliteodbc odbcinst libasmjit-dev python3-pyftpdlib \
            libcups2-dev desktop-file-utils libxml2-utils \
            qt6-base-dev qt6-qpa-plugins xvfb lld
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CI ?=
WERROR := $(if $(filter true,$(CI)),ON,OFF)
DEBUG_INFO ?= $(if $(filter true,$(CI)),lines,full)

# Compiles go through ccache, whose cache in the home folder outlives the
# build folders: paths are taken relative to this checkout and the working
# folder is left out of the hash, so that another clone of the project on the
# same machine (CI's) reuses what this one compiled. The three builds of a CI
# run take about 1.2 GB of it, compressed: 4 GB keeps a few generations
# without filling a small disk.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := true
export CCACHE_MAXSIZE ?= 4G

.PHONY: deps configure configure-clang build bench quick run check test test-slow ci asan clang-check fuzz clean

deps:
	@missing=""; \
	for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  SUDO=""; [ "$$(id -u)" -ne 0 ] && SUDO=sudo; \
	  $$SUDO apt-get update && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y --no-install-recommends $$missing; \
	fi

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOSTREL_WERROR=$(WERROR) \
	  -DOSTREL_DEBUG_INFO=$(DEBUG_INFO) $(CMAKE_ARGS) > /dev/null

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

bench: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target benchmarks

# One library and its tests. A configured build is not configured again (the
# build itself reruns CMake when a CMakeLists.txt changes); `make configure`
# sorts the unity batches afresh after a file-local name moved.
LIB ?= core
QUICK_TESTS = $(subst /,_,$(LIB))_tests
quick:
	@[ -f $(BUILD_DIR)/build.ninja ] || $(MAKE) configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target ostrel_$(subst /,_,$(LIB)) $(QUICK_TESTS)
	cd $(BUILD_DIR)/tests && OPENBLAS_NUM_THREADS=1 HOME=$(CURDIR)/$(BUILD_DIR)/test-home \
	  XDG_CONFIG_HOME=$(CURDIR)/$(BUILD_DIR)/test-home/.config ./$(QUICK_TESTS) --gtest_brief=1

# The sample program runs to its end: any error fails the run.
run: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target ostrel
	@./$(BUILD_DIR)/app/ostrel examples/demo.prg; rc=$$?; \
	echo "ostrel exited with status $$rc"; [ $$rc -eq 0 ]

# Builds BUILD_DIR and runs every test in it. Programs labelled slow are
# left out of the default run; `make test-slow` runs them.
check: build
ifeq ($(CI),true)
	cmake --build $(BUILD_DIR) -j $(JOBS) --target benchmarks
endif
	@cd $(BUILD_DIR) && OPENBLAS_NUM_THREADS=1 ctest --output-on-failure -j $(JOBS) -LE slow || { \
	  echo "--- The failed tests once more, one at a time, with their output:"; \
	  OPENBLAS_NUM_THREADS=1 ctest --rerun-failed --output-on-failure -j 1; exit 1; }

test-slow: build
	cd $(BUILD_DIR) && OPENBLAS_NUM_THREADS=1 ctest --output-on-failure -j $(JOBS) -L slow

test: check
ifeq ($(CI),true)
	@echo "Disk before the sanitizer build:"; df -h $(CURDIR) | tail -n 1
	$(MAKE) asan
	@echo "Disk before the fuzz build:"; df -h $(CURDIR) | tail -n 1
	$(MAKE) fuzz FUZZ_SECONDS=20 FUZZ_READER_SECONDS=5 FUZZ_SEED=1
endif

ci:
	$(MAKE) test CI=true

# The tests under AddressSanitizer and UndefinedBehaviorSanitizer, with the
# system's allocators sent to malloc so that every block is seen. The build
# leaves out what it does not run, the benchmarks; the desktop's tests run
# on Qt's offscreen platform here too (our code instrumented, Qt's not), so
# that its sequences of windows opened, replaced and closed are checked.
asan:
	$(MAKE) check CI= BUILD_DIR=build-asan WERROR=$(WERROR) \
	  CMAKE_ARGS="-DOSTREL_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DOSTREL_BUILD_BENCH=OFF"

# The clang build: the libraries up to the command library (and the output
# and import libraries of READ's text reader) instrumented for
# libFuzzer (AddressSanitizer and UndefinedBehaviorSanitizer), core/ and
# platform/ refusing a global constructor or destructor.
configure-clang: deps
	@cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_C_COMPILER=clang -DOSTREL_FUZZ=ON -DOSTREL_BUILD_BENCH=OFF -DOSTREL_DEBUG_INFO=lines > /dev/null

# core/ and platform/ alone, compiled by clang.
clang-check: configure-clang
	cmake --build build-fuzz -j $(JOBS) --target ostrel_platform ostrel_core

# The fuzz targets under libFuzzer: the workfile reader for FUZZ_SECONDS,
# seeded with a written workfile, then the program reader and statement
# parser and the text reader of READ for FUZZ_READER_SECONDS each, seeded
# with the small corpora under fuzz/corpus/. New inputs go to
# build-fuzz/corpus*; a crash, leak, time-out or memory blow-up leaves its
# input in build-fuzz/ and fails the target. Building them holds the clang
# check too. The readers start the settings store: they get a home of
# their own.
FUZZ_SECONDS ?= 60
FUZZ_READER_SECONDS ?= 20
# 0: a new seed every run; CI fixes one so that its run can be repeated.
FUZZ_SEED ?= 0
# A time-out of 25 s: a page of the largest count the format allows (15
# million observations) takes seconds to make under the sanitizers, and
# twice that when libFuzzer runs it again to look for a leak.
FUZZ_FLAGS = -seed=$(FUZZ_SEED) -rss_limit_mb=2048 -timeout=25
fuzz: configure-clang
	cmake --build build-fuzz -j $(JOBS) --target ostrel_platform ostrel_core workfile_reader_fuzz write_sample_workfile \
	  program_reader_fuzz text_reader_fuzz graph_record_fuzz write_graph_workfile formula_native_fuzz layer_record_fuzz \
	  model_record_fuzz write_model_workfile statespace_record_fuzz write_statespace_workfile \
	  pool_record_fuzz write_pool_workfile estimation_record_fuzz write_estimation_workfile
	cmake --build build-fuzz -j $(JOBS) --target graph_drawing_fuzz write_graph_drawings
	@mkdir -p build-fuzz/corpus build-fuzz/corpus-program build-fuzz/corpus-text build-fuzz/home
	./build-fuzz/write_sample_workfile build-fuzz/corpus/sample.wf1 build-fuzz/sample-listing.txt
	cd build-fuzz && ./workfile_reader_fuzz $(FUZZ_FLAGS) -max_total_time=$(FUZZ_SECONDS) corpus ../fuzz/corpus/graph_legacy
	cd build-fuzz && HOME=$(CURDIR)/build-fuzz/home XDG_CONFIG_HOME=$(CURDIR)/build-fuzz/home/.config \
	  ./program_reader_fuzz $(FUZZ_FLAGS) -max_total_time=$(FUZZ_READER_SECONDS) corpus-program ../fuzz/corpus/program
	cd build-fuzz && HOME=$(CURDIR)/build-fuzz/home XDG_CONFIG_HOME=$(CURDIR)/build-fuzz/home/.config \
	  ./text_reader_fuzz $(FUZZ_FLAGS) -max_total_time=$(FUZZ_READER_SECONDS) corpus-text ../fuzz/corpus/text
	@mkdir -p build-fuzz/corpus-graph
	./build-fuzz/write_graph_workfile build-fuzz/corpus-graph/graphs.wf1
	cd build-fuzz && ./graph_record_fuzz $(FUZZ_FLAGS) -max_total_time=$(FUZZ_READER_SECONDS) corpus-graph ../fuzz/corpus/graph_legacy
	@mkdir -p build-fuzz/corpus-formula
	cd build-fuzz && HOME=$(CURDIR)/build-fuzz/home XDG_CONFIG_HOME=$(CURDIR)/build-fuzz/home/.config \
	  ./formula_native_fuzz $(FUZZ_FLAGS) -max_total_time=$(FUZZ_READER_SECONDS) corpus-formula
	@mkdir -p build-fuzz/corpus-layers
	cd build-fuzz && ./layer_record_fuzz $(FUZZ_FLAGS) -max_total_time=$(FUZZ_READER_SECONDS) corpus-layers
	@mkdir -p build-fuzz/corpus-model
	./build-fuzz/write_model_workfile build-fuzz/corpus-model
	cd build-fuzz && ./model_record_fuzz $(FUZZ_FLAGS) -max_total_time=$(FUZZ_READER_SECONDS) corpus-model
	@mkdir -p build-fuzz/corpus-statespace
	./build-fuzz/write_statespace_workfile build-fuzz/corpus-statespace
	cd build-fuzz && ./statespace_record_fuzz $(FUZZ_FLAGS) -max_total_time=$(FUZZ_READER_SECONDS) corpus-statespace
	@mkdir -p build-fuzz/corpus-pool
	./build-fuzz/write_pool_workfile build-fuzz/corpus-pool
	cd build-fuzz && ./pool_record_fuzz $(FUZZ_FLAGS) -max_total_time=$(FUZZ_READER_SECONDS) corpus-pool
	@mkdir -p build-fuzz/corpus-estimation
	./build-fuzz/write_estimation_workfile build-fuzz/corpus-estimation
	cd build-fuzz && ./estimation_record_fuzz $(FUZZ_FLAGS) -max_total_time=$(FUZZ_READER_SECONDS) corpus-estimation
	cmake --build build-fuzz -j $(JOBS) --target dataset_stata_fuzz dataset_spss_fuzz dataset_sas_fuzz dataset_xls_fuzz \
	  dataset_xlsx_fuzz write_dataset_seeds
	@rm -rf build-fuzz/seeds-dataset && mkdir -p build-fuzz/seeds-dataset build-fuzz/corpus-stata build-fuzz/corpus-spss \
	  build-fuzz/corpus-sas build-fuzz/corpus-xls build-fuzz/corpus-xlsx
	HOME=$(CURDIR)/build-fuzz/home XDG_CONFIG_HOME=$(CURDIR)/build-fuzz/home/.config \
	  ./build-fuzz/write_dataset_seeds build-fuzz/seeds-dataset
	cp tests/import/data/dset/small.sas7bdat build-fuzz/seeds-dataset/sas/
	cp tests/import/data/dset/small.xls tests/import/data/dset/formats.xls build-fuzz/seeds-dataset/xls/
	for family in stata spss sas xls xlsx; do \
	  (cd build-fuzz && HOME=$(CURDIR)/build-fuzz/home XDG_CONFIG_HOME=$(CURDIR)/build-fuzz/home/.config \
	    ./dataset_$${family}_fuzz $(FUZZ_FLAGS) -max_total_time=$(FUZZ_READER_SECONDS) corpus-$$family \
	    seeds-dataset/$$family) || exit 1; \
	done
	@mkdir -p build-fuzz/corpus-drawing
	HOME=$(CURDIR)/build-fuzz/home XDG_CONFIG_HOME=$(CURDIR)/build-fuzz/home/.config \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan_suppressions.txt:print_suppressions=0 \
	  ./build-fuzz/write_graph_drawings build-fuzz/corpus-drawing
	cd build-fuzz && HOME=$(CURDIR)/build-fuzz/home XDG_CONFIG_HOME=$(CURDIR)/build-fuzz/home/.config \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan_suppressions.txt:print_suppressions=0 \
	  ./graph_drawing_fuzz $(FUZZ_FLAGS) -max_total_time=$(FUZZ_READER_SECONDS) corpus-drawing corpus-graph \
	    ../fuzz/corpus/graph_legacy ../fuzz/corpus/graph_drawing

clean:
	rm -rf build build-asan build-fuzz
