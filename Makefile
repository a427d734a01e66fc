# The two quick-start commands: `make run` and `make test`; in a browser, `make web` and
# `make test-web`.
JOBS ?= $(shell nproc)
PORT ?= 8080
HOST ?= 127.0.0.1

.PHONY: run test build build-test bench deps clean web web-dist test-web bench-web build-web web-deps

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DSTORYSTAGE_TESTS=OFF
	cmake --build build -j $(JOBS) --target storystage

run: build
	./build/storystage

# The test build (sanitizers on), which `make test-web` uses for the native content too.
CONFIGURE_TEST = cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSTORYSTAGE_SANITIZE=ON -DSTORYSTAGE_BENCH=OFF

build-test: deps
	$(CONFIGURE_TEST)
	cmake --build build-test -j $(JOBS)

test: build-test
	cd build-test && ctest --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DSTORYSTAGE_TESTS=OFF
	cmake --build build-bench -j $(JOBS)
	@for b in build-bench/bench_*; do echo "== $$b"; $$b; done

# --- the browser build (build-web/) ---------------------------------------------------------
# Debian's Emscripten finds its own node modules there, whichever node runs it.
build-web web test-web bench-web: export NODE_PATH := /usr/share/nodejs$(if $(NODE_PATH),:$(NODE_PATH))

web-deps:
	@bash scripts/install-deps.sh --web

build-web: web-deps
	JOBS=$(JOBS) bash scripts/build-web-deps.sh build-web
	cmake -S . -B build-web -G Ninja -DCMAKE_TOOLCHAIN_FILE=web/Toolchain.cmake -DCMAKE_BUILD_TYPE=Release
	cmake --build build-web -j $(JOBS)

# Builds, then serves the app on this machine only (HOST=0.0.0.0: to the local network too).
web: build-web
	node web/serve.mjs build-web $(PORT) $(HOST)

# The static folder a web host serves as it is (HTTPS for install and offline).
web-dist: build-web
	@echo "The app for a web host: build-web/dist/ ($$(ls build-web/dist | tr '\n' ' '))"

# The test suite under node on the in-memory file system, the content made under node against
# the native generator's (built in build-test/, as `make test` does, if it is not there yet), then
# the browser smoke test.
test-web: build-web
	@cd build-web && if node storystage_tests.js --gtest_brief=1 > storystage_tests.log 2>&1; \
	  then tail -n 3 storystage_tests.log; else cat storystage_tests.log; exit 1; fi
	$(CONFIGURE_TEST) > /dev/null
	cmake --build build-test -j $(JOBS) --target storystage_content
	@diff -r build-test/resources build-web/resources && echo "Content made under node is the native build's, byte for byte"
	cd tests/web && npm ci --no-audit --no-fund --loglevel=error
	node tests/web/smoke.mjs build-web

# What a first and a second visit download, the time to the first frame in headless Chromium on
# loopback and on emulated 3G, and Lighthouse's audit (installed here only, never for the tests).
bench-web: build-web
	cd tests/web && npm ci --no-audit --no-fund --loglevel=error
	cd tests/web/lighthouse && npm ci --no-audit --no-fund --loglevel=error
	node tests/web/measure.mjs build-web

clean:
	rm -rf build build-test build-bench build-web
