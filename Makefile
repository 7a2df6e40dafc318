# Quick start: `make run` starts vokapp, `make test` runs every test.
.PHONY: all deps build run view test test-asan slow-link format clean

all: build

deps:
	@tools/install-deps.sh

build: deps
	@cmake --preset default >/dev/null
	@cmake --build --preset default

run: build
	@build/bin/vokapp

view: build
	@cd samples && ../build/bin/vokview

test: build
	@ctest --preset default

test-asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan
	@ctest --preset asan

slow-link: build
	@python3 bench/slow_link.py

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	@rm -rf build build-asan
