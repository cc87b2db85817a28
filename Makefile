# The two commands of the README, each doing its own set-up on a fresh Debian 12 machine:
#   make run    builds the release and runs the editor host on the bundled example web
#   make test   builds the release and runs every test (CTest summary, non-zero exit on failure)
# Plain `make` installs what is missing, configures and builds the release.

PACKAGES := cmake make g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev \
            libmodest-dev libpng-dev zlib1g-dev
JOBS ?= $(shell nproc 2>/dev/null || echo 4)
BUILD := build

.PHONY: all deps configure build run test test-debug test-asan bench format clean

all: build

deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  if [ "$$(id -u)" = 0 ]; then SUDO=""; else SUDO="sudo"; fi; \
	  $$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q && \
	  $$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $$missing; \
	fi

configure: deps
	cmake --preset release

build: configure
	cmake --build --preset release -j $(JOBS)

run: build
	bash examples/run.sh $(BUILD)

test: build
	ctest --preset release -j $(JOBS)

test-debug: deps
	cmake --preset default && cmake --build --preset default -j $(JOBS) && ctest --preset default -j $(JOBS)

test-asan: deps
	cmake --preset asan && cmake --build --preset asan -j $(JOBS) && ctest --preset asan -j $(JOBS)

bench: build
	@for b in $(BUILD)/bin/bench_*; do [ -x "$$b" ] && "$$b"; done; true

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build build-debug build-asan
