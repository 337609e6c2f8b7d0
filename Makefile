# The two commands of the README: `make run` builds and starts Velmora, `make test` builds and runs
# every test. Both install the Debian packages they need first.
.PHONY: run test test-asan fuzz bench deps build

FUZZ_SECONDS ?= 30

deps:
	./scripts/install-deps

build: deps
	cmake --preset default
	cmake --build --preset default

run: build
	./build/src/app/velmora

test: build
	ctest --preset default

test-asan: deps
	cmake --preset asan
	cmake --build --preset asan
	ctest --preset asan

fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz
	./scripts/run-fuzzers build-fuzz $(FUZZ_SECONDS)

bench: build
	./scripts/run-benchmarks build
