# Thin wrapper over the CMake presets. `make run` and `make test` are all anyone needs.
JOBS ?= $(shell nproc)
ARGS ?=
FUZZ_SECONDS ?= 60

.PHONY: deps run test bench sanitize soak fuzz headless clean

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

# Every level played to its end by the bot over SOAK_SEEDS seeds in the sanitize build; any
# sanitizer report, crash, hang or run that does not end fails it (report in build/sanitize/soak).
SOAK_SEEDS ?= 20
SOAK_SANITIZER_OPTIONS = ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
soak: deps build/sanitize/build.ninja
	cmake --build build/sanitize -j $(JOBS) --target chainfall balance generated_content
	$(SOAK_SANITIZER_OPTIONS) ./build/sanitize/bin/balance --chainfall build/sanitize/bin/chainfall \
	  --levels 1-17 --seeds $(SOAK_SEEDS) --fail-unfinished --keep-going --time-limit 900 \
	  --out build/sanitize/soak $(ARGS)

fuzz: deps build/fuzz/build.ninja
	cmake --build build/fuzz -j $(JOBS)
	@set -e; for f in build/fuzz/bin/fuzz_*; do echo "== $$f ($(FUZZ_SECONDS) s)"; \
	  mkdir -p build/fuzz/corpus/$$(basename $$f); \
	  $$f -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 build/fuzz/corpus/$$(basename $$f) \
	    tests/fuzz/corpus/$$(basename $$f | sed 's/^fuzz_//'); done

clean:
	rm -rf build
