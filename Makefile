# The two set-up commands of the README: `make run` builds ostrel and runs the
# sample program, `make test` builds everything and runs every test but the
# slow ones. Both
# install the Debian packages they need when they are missing.

PACKAGES := cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev \
            libbenchmark-dev libopenblas-dev liblapack-dev libedit-dev
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test test-slow asan clean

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
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS) > /dev/null

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The sample program stops at its first error (exit status 1) while the
# command language is still being built; a crash fails the run.
run: build
	@./$(BUILD_DIR)/app/ostrel examples/demo.prg; rc=$$?; \
	echo "ostrel exited with status $$rc"; [ $$rc -le 1 ]

# Programs labelled slow are left out of the default run; `make test-slow`
# runs them.
test: build
	cd $(BUILD_DIR) && OPENBLAS_NUM_THREADS=1 ctest --output-on-failure -j $(JOBS) -LE slow

test-slow: build
	cd $(BUILD_DIR) && OPENBLAS_NUM_THREADS=1 ctest --output-on-failure -j $(JOBS) -L slow

# The tests under AddressSanitizer and UndefinedBehaviorSanitizer, with the
# system's allocators sent to malloc so that every block is seen.
asan:
	$(MAKE) test BUILD_DIR=build-asan CMAKE_ARGS="-DOSTREL_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DOSTREL_BUILD_BENCH=OFF"

clean:
	rm -rf build build-asan
