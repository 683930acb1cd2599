# Entry points: `make run` plays the game, `make test` runs every test.
PRESET ?= dev
JOBS ?= $(shell nproc)
ARGS ?=
SECONDS ?= 60
FUZZ_JOBS ?= 4

.PHONY: all deps configure build game run test test-asan bench fuzz clean

all: build

deps:
	@tools/install-deps

configure: deps
	@cmake --preset $(PRESET) > /dev/null

# Everything: the game, the tools, the tests and the benchmarks.
build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

# The game alone, which is all that `make run` needs.
game: configure
	@cmake --build --preset $(PRESET) -j $(JOBS) --target woolbane

run: game
	./build$(if $(filter asan,$(PRESET)),-asan,)/woolbane $(ARGS)

test: build
	SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null ctest --preset $(PRESET)

# As CI runs it. Leak checking stays off: the software GL driver keeps a few allocations to the end.
test-asan:
	@ASAN_OPTIONS=$${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1} \
	 UBSAN_OPTIONS=$${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} $(MAKE) test PRESET=asan

bench: build
	@for b in build/bench/bench_*; do echo "== $$b"; $$b; done

# Every fuzz harness for SECONDS seconds, FUZZ_JOBS at a time (clang and libFuzzer, ASan + UBSan).
fuzz:
	@tools/install-deps fuzz
	@cmake --preset fuzz > /dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@tools/run-fuzz build-fuzz $(SECONDS) $(FUZZ_JOBS)

clean:
	rm -rf build build-asan build-fuzz
