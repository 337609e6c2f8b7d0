# The two commands of the README: `make run` builds and starts Velmora, `make test` builds and runs
# every test. Each target first installs the Debian packages of its own purpose (scripts/install-deps),
# so `make run` pulls in no fuzzing compiler and `make test` no benchmark tools.
.PHONY: run test test-asan fuzz bench lint deps build package package-check

FUZZ_SECONDS ?= 30

# Configure and build the default preset (RelWithDebInfo, gcc).
BUILD_DEFAULT = cmake --preset default && cmake --build --preset default

# Everything every purpose needs.
deps:
	./scripts/install-deps

build:
	./scripts/install-deps run
	$(BUILD_DEFAULT)

run: build
	./build/src/app/velmora

test:
	./scripts/install-deps test
	./scripts/check-test-lists
	$(BUILD_DEFAULT)
	ctest --preset default

test-asan:
	./scripts/install-deps test
	cmake --preset asan
	cmake --build --preset asan
	ctest --preset asan

fuzz:
	./scripts/install-deps fuzz
	cmake --preset fuzz
	cmake --build --preset fuzz
	./scripts/run-fuzzers build-fuzz $(FUZZ_SECONDS)

bench:
	./scripts/install-deps bench
	$(BUILD_DEFAULT)
	./scripts/run-benchmarks build

# qmllint over every QML file of the Velmora module; any warning fails (.qmllint.ini says which
# kinds are off and why).
lint:
	./scripts/install-deps run
	cmake --preset default
	cmake --build --preset default --target velmora_ui_qmllint

# The Debian package (CPack) of the default build, in build/.
package:
	./scripts/install-deps package
	$(BUILD_DEFAULT)
	cmake --build --preset default --target package

# Installs that package on this machine, starts the installed Velmora once (offscreen, a fresh
# data folder, a time limit) and removes the package again.
package-check: package
	./scripts/package-check build
