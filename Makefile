# Front door: `make run` builds only the program and starts it, `make test` builds everything and
# runs the suite, `make bench` builds only the benchmarks and runs them. Each installs the Debian
# packages it needs first.

BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 1
TARGET ?=

.PHONY: run test build configure deps bench fuzz clean

run: configure
	cmake --build "$(BUILD)" -j $(JOBS) --target program
	"$(BUILD)/app/orvik-pursa" $(ARGS)

test: build
	ctest --test-dir "$(BUILD)" --output-on-failure --timeout 600 -j $(JOBS)

bench: configure
	cmake --build "$(BUILD)" -j $(JOBS) --target benchmarks
	@set -e; for b in "$(BUILD)"/bench/*_bench; do echo "== $$b"; "$$b"; done

build: configure
	cmake --build "$(BUILD)" -j $(JOBS)

configure: deps
	@if [ ! -f "$(BUILD)/build.ninja" ]; then \
		launcher=""; \
		if command -v ccache >/dev/null 2>&1; then launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache"; fi; \
		cmake -S . -B "$(BUILD)" -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $$launcher $(CMAKE_FLAGS); \
	fi

# Fuzzes every reader of outside input for FUZZ_SECONDS each (TARGET=name for one), in a clang
# build of its own; see fuzz/CMakeLists.txt.
fuzz:
	BUILD_FUZZ="$(BUILD)-fuzz" JOBS=$(JOBS) FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_JOBS=$(FUZZ_JOBS) TARGET=$(TARGET) \
		./scripts/fuzz.sh

deps:
	@./scripts/install-deps.sh

clean:
	rm -rf "$(BUILD)"
