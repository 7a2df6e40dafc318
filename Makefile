# Quick start: `make run` starts vokapp, `make test` runs every test.
.PHONY: all deps build run view test test-asan slow-link install uninstall deb format clean

# Where `make install` puts the programs; DESTDIR is put in front of every path.
PREFIX ?= /usr/local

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

# Installing and packaging build the programs alone, so they need only the build packages.
install:
	@tools/install-deps.sh --build
	@cmake --preset install -DCMAKE_INSTALL_PREFIX="$(PREFIX)" >/dev/null
	@cmake --build --preset install
	@DESTDIR="$(DESTDIR)" cmake --install build-install

uninstall:
	@DESTDIR="$(DESTDIR)" tools/uninstall.sh build-install "$(PREFIX)"

# A Debian package in build-deb/package/, from an optimised build for /usr.
deb:
	@tools/install-deps.sh --build
	@cmake --preset deb >/dev/null
	@cmake --build --preset deb
	@cd build-deb && cpack -G DEB
	@ls build-deb/package/*.deb

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	@rm -rf build build-asan build-deb build-install
