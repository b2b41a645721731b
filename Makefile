# The entry points that scripts and CI rely on.
BUILD_DIR := build
JOBS ?= $(shell nproc)

.PHONY: setup configure build run test test-asan bench clean

setup:
	@bash scripts/setup.sh

configure: setup
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@bash scripts/run.sh

test: build
	@bash scripts/test.sh

# The end-to-end suite against a shell and service built with the address and undefined
# behaviour sanitizers (build-asan/).
test-asan: build
	@JOBS=$(JOBS) bash scripts/test_asan.sh

bench: build
	@cmake --build $(BUILD_DIR) --target benchmarks -j $(JOBS)
	@bash bench/run.sh

clean:
	rm -rf $(BUILD_DIR) build-asan dist
