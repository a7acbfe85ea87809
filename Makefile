# The usual entry points; CMake does the work.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
DESTDIR ?=
SOAK_KEYS ?= 1000000

.PHONY: all run test test-web deps configure build sanitize web install package soak bench clean

all: build

deps:
	@bash scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

# The calculator and the tests.
build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The calculator alone: no waiting for the tests to build.
run: configure
	cmake --build $(BUILD) -j $(JOBS) --target quelbex
	./$(BUILD)/quelbex

test: build sanitize web package
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	bash tests/install/run.sh $(BUILD)
	bash tests/package/run.sh
	bash tests/terminal/run.sh $(BUILD)/quelbex
	$(MAKE) --no-print-directory test-web

# The web page in Debian's Chromium, against the native program's screens for the same keys.
test-web:
	QUELBEX_PAGE=$(BUILD)-web/quelbex.html QUELBEX_REPLAY=$(BUILD)/tests/quelbex_replay \
	  node --test --test-concurrency=1 tests/web/

# The same tests, the short soak included, under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: deps
	cmake -S . -B $(BUILD)-asan -DCMAKE_BUILD_TYPE=Debug -DQUELBEX_SANITIZE=ON
	cmake --build $(BUILD)-asan -j $(JOBS)
	ctest --test-dir $(BUILD)-asan --output-on-failure -j $(JOBS)

# The program in PREFIX/bin and its manual page in PREFIX/share/man/man1, under DESTDIR if given.
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# The web page, one file: $(BUILD)-web/quelbex.html, optimised for size (it keys as fast as at
# -O3). Debian's emscripten keeps its own prebuilt cache (EM_CACHE stays unset) and finds its
# JavaScript parser in Debian's node modules.
web: deps
	env -u EM_CACHE NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(BUILD)-web \
	  -DCMAKE_BUILD_TYPE=MinSizeRel -DQUELBEX_TESTS=OFF
	env -u EM_CACHE NODE_PATH=/usr/share/nodejs cmake --build $(BUILD)-web -j $(JOBS)

# The Debian package quelbex_<version>_<arch>.deb, here: the program built for release (stripped),
# its manual page, copyright file and changelog, and the web page from $(BUILD)-web.
package: deps web
	cmake -S . -B $(BUILD)-release -DCMAKE_BUILD_TYPE=Release -DQUELBEX_TESTS=OFF \
	  -DQUELBEX_PACKAGE=ON -DQUELBEX_WEB_PAGE=$(CURDIR)/$(BUILD)-web/quelbex.html
	cmake --build $(BUILD)-release -j $(JOBS)
	cpack --config $(BUILD)-release/CPackConfig.cmake -B $(BUILD)-release \
	  -D CPACK_OUTPUT_FILE_PREFIX=$(CURDIR)

# A million random keys through the whole program under the sanitizers; too long for test.
soak: deps
	cmake -S . -B $(BUILD)-asan -DCMAKE_BUILD_TYPE=Debug -DQUELBEX_SANITIZE=ON
	cmake --build $(BUILD)-asan -j $(JOBS) --target quelbex_soak
	./$(BUILD)-asan/tests/quelbex_soak $(SOAK_KEYS)

# The native benchmarks are built into $(BUILD)-bench; the web page's figures are measured here.
bench: deps web
	cmake -S . -B $(BUILD)-bench -DCMAKE_BUILD_TYPE=Release -DQUELBEX_BENCH=ON -DQUELBEX_TESTS=OFF
	cmake --build $(BUILD)-bench -j $(JOBS)
	bash bench/lean.sh $(BUILD)-bench
	node bench/web_bench.mjs $(BUILD)-web/quelbex.html

clean:
	rm -rf $(BUILD) $(BUILD)-asan $(BUILD)-bench $(BUILD)-web $(BUILD)-release quelbex_*.deb
