# The two quick-start commands: `make run` and `make test`.
JOBS ?= $(shell nproc)

.PHONY: run test build build-test bench deps clean

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DSTORYSTAGE_TESTS=OFF
	cmake --build build -j $(JOBS) --target storystage

run: build
	./build/storystage

build-test: deps
	cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSTORYSTAGE_SANITIZE=ON -DSTORYSTAGE_BENCH=OFF
	cmake --build build-test -j $(JOBS)

test: build-test
	cd build-test && ctest --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DSTORYSTAGE_TESTS=OFF
	cmake --build build-bench -j $(JOBS)
	@for b in build-bench/bench_*; do echo "== $$b"; $$b; done

clean:
	rm -rf build build-test build-bench
