# Entry points: `make run` plays the game, `make test` runs every test.
PRESET ?= dev
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: all deps configure build run test test-asan bench clean

all: build

deps:
	@tools/install-deps

configure: deps
	@cmake --preset $(PRESET) > /dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

run: build
	./build$(if $(filter asan,$(PRESET)),-asan,)/woolbane $(ARGS)

test: build
	SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null ctest --preset $(PRESET)

test-asan:
	@$(MAKE) test PRESET=asan

bench: build
	@for b in build/bench/bench_*; do echo "== $$b"; $$b; done

clean:
	rm -rf build build-asan
