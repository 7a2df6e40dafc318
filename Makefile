# Quick start: `make run` starts vokapp, `make test` runs every test; `make help` lists every target.
# Each target first installs the Debian packages it needs (tools/install-deps.sh),
# or says in one line which to install.
.PHONY: all help build run view test test-asan fuzz slow-link install uninstall deb format clean

# Where `make install` puts the programs; DESTDIR is put in front of every path.
PREFIX ?= /usr/local

all: build

help: ## this list
	@sed -n 's/^\([a-z-]*\):.*## \(.*\)/  make \1\t\2/p' $(firstword $(MAKEFILE_LIST)) | expand -t 18

# The default build has the tests too, and so needs their packages.
build: ## builds the programs into build/bin
	@tools/install-deps.sh build test
	@cmake --preset default >/dev/null
	@cmake --build --preset default

# Ctrl-C is how one leaves vokapp midway, and its exit code 255 is no failure of make's.
run: build ## builds and starts vokapp (Ctrl-C leaves it)
	@build/bin/vokapp || [ $$? -eq 255 ]

view: build ## builds and starts vokview in samples/ (Esc leaves it)
	@cd samples && ../build/bin/vokview || [ $$? -eq 255 ]

# The suite runs under tests/leave_nothing.sh, which fails when it leaves a process or a file.
test: build ## builds and runs every test
	@tests/leave_nothing.sh ctest --preset default

test-asan: ## every test under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/)
	@tools/install-deps.sh build test
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan
	@tests/leave_nothing.sh ctest --preset asan

fuzz: ## builds the fuzz targets with clang and libFuzzer (build-fuzz/) and checks that build
	@tools/install-deps.sh build test fuzz
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz
	@ctest --test-dir build-fuzz -R '^fuzz\.' --output-on-failure

slow-link: build ## vokapp's screen change over a pseudo-terminal read at capped rates
	@tools/install-deps.sh slow-link
	@python3 bench/slow_link.py

# Installing and packaging build the programs alone, so they need only the build packages.
install: ## builds and installs into PREFIX (/usr/local), under DESTDIR
	@tools/install-deps.sh build
	@cmake --preset install -DCMAKE_INSTALL_PREFIX="$(PREFIX)" >/dev/null
	@cmake --build --preset install
	@DESTDIR="$(DESTDIR)" tools/install.sh build-install "$(PREFIX)"

# From the list that install keeps in PREFIX, so it works after make clean too.
uninstall: ## removes what make install put in place (the same PREFIX and DESTDIR)
	@DESTDIR="$(DESTDIR)" tools/uninstall.sh "$(PREFIX)"

deb: ## builds the Debian package build-deb/package/vok_VERSION_ARCH.deb
	@tools/install-deps.sh build deb
	@cmake --preset deb >/dev/null
	@cmake --build --preset deb
	@cd build-deb && cpack -G DEB
	@ls build-deb/package/*.deb

format: ## applies clang-format to every C++ file
	@tools/install-deps.sh format
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean: ## removes the build folders
	@rm -rf build build-asan build-deb build-install build-fuzz
