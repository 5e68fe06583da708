# Thin wrapper over the CMake presets. `make run` and `make test` are all anyone needs.
JOBS ?= $(shell nproc)
ARGS ?=
FUZZ_SECONDS ?= 60

.PHONY: deps run test bench sanitize fuzz headless clean

deps:
	@bash scripts/install-deps.sh

build/%/build.ninja: CMakeLists.txt CMakePresets.json
	cmake --preset $*

run: deps build/dev/build.ninja
	cmake --build build/dev -j $(JOBS) --target chainfall generated_content
	./build/dev/bin/chainfall $(ARGS)

headless: deps build/dev/build.ninja
	cmake --build build/dev -j $(JOBS) --target chainfall generated_content
	./build/dev/bin/chainfall --headless $(ARGS)

test: deps build/dev/build.ninja
	cmake --build build/dev -j $(JOBS)
	ctest --test-dir build/dev -j $(JOBS) --output-on-failure

bench: deps build/release/build.ninja
	cmake --build build/release -j $(JOBS)
	@set -e; for b in build/release/bin/bench_*; do echo "== $$b"; $$b; done

sanitize: deps build/sanitize/build.ninja
	cmake --build build/sanitize -j $(JOBS)
	ctest --test-dir build/sanitize -j $(JOBS) --output-on-failure

fuzz: deps build/fuzz/build.ninja
	cmake --build build/fuzz -j $(JOBS)
	@set -e; for f in build/fuzz/bin/fuzz_*; do echo "== $$f ($(FUZZ_SECONDS) s)"; \
	  mkdir -p build/fuzz/corpus/$$(basename $$f); \
	  $$f -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 build/fuzz/corpus/$$(basename $$f) \
	    tests/fuzz/corpus/$$(basename $$f | sed 's/^fuzz_//'); done

clean:
	rm -rf build
