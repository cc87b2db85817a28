# The two commands of the README, each doing its own set-up on a fresh Debian 12 machine:
#   make run    builds the release and runs the editor host on the bundled example web
#   make test   builds the release and runs every test (CTest summary, non-zero exit on failure)
#   make test-browser   also installs a headless browser and checks the pages Tabrix writes in it
# Plain `make` installs what is missing, configures and builds the release.

PACKAGES := cmake make g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev \
            libmodest-dev libpng-dev zlib1g-dev clang-14 libclang-rt-14-dev time
# What `make test-browser` adds: the browser, and the fonts its pages are laid out in.
BROWSER_PACKAGES := chromium-headless-shell fonts-dejavu-core
# What `make bench` adds: the page jobs are also run as lxml scripts.
BENCH_PACKAGES := python3 python3-lxml
# What `make format` adds: the formatter of the same version as the clang that builds the fuzz
# targets, so that every machine formats alike.
FORMAT_PACKAGES := clang-format-14
CLANG_FORMAT := clang-format-14
JOBS ?= $(shell nproc 2>/dev/null || echo 4)
BUILD := build

# make fuzz: every libFuzzer target, FUZZ_JOBS targets at a time (build-fuzz/): FUZZ_RUNS inputs of
# up to FUZZ_MAX_LEN bytes each, but the targets that open whole pages or run the whole editor
# (FUZZ_TIMED), which run for FUZZ_TIME seconds each on inputs of up to FUZZ_PAGE_MAX_LEN bytes.
# The runs, time and coverage of each target land in build-fuzz/summary.txt.
FUZZ_RUNS ?= 1000000
FUZZ_JOBS ?= 2
FUZZ_MAX_LEN ?= 65536
FUZZ_TIME ?= 600
FUZZ_PAGE_MAX_LEN ?= 1048576
FUZZ_TIMED := page_html script_line fav_table_content table_effects addin_settings

.PHONY: all deps configure build run test test-debug test-asan test-browser bench fuzz format clean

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

# The scenarios of tests/browser run through tabrix-host, their pages screenshotted by the
# headless browser into build/browser/ and checked there.
test-browser: build
	@$(MAKE) --no-print-directory deps PACKAGES="$(BROWSER_PACKAGES)"
	$(BUILD)/bin/browser_check

test-debug: deps
	cmake --preset default && cmake --build --preset default -j $(JOBS) && ctest --preset default -j $(JOBS)

test-asan: deps
	cmake --preset asan && cmake --build --preset asan -j $(JOBS) && ctest --preset asan -j $(JOBS)

bench: build
	@$(MAKE) --no-print-directory deps PACKAGES="$(BENCH_PACKAGES)"
	@for b in $(BUILD)/bin/bench_*; do [ -x "$$b" ] && "$$b"; done; true
	bash bench/host_peak_memory.sh $(BUILD)
	python3 bench/page_jobs.py --build $(BUILD)

fuzz: deps
	cmake --preset fuzz && cmake --build --preset fuzz -j $(JOBS)
	@mkdir -p build-fuzz/findings build-fuzz/logs
	@rm -f build-fuzz/summary.txt
	@ls fuzz/fuzz_*.cpp | sed 's|fuzz/fuzz_||; s|[.]cpp$$||' | xargs -P $(FUZZ_JOBS) -I{} sh -c '\
	  mkdir -p build-fuzz/corpus/{}; \
	  case " $(FUZZ_TIMED) " in \
	    *" {} "*) limits="-max_total_time=$(FUZZ_TIME) -max_len=$(FUZZ_PAGE_MAX_LEN)";; \
	    *) limits="-runs=$(FUZZ_RUNS) -max_len=$(FUZZ_MAX_LEN)";; \
	  esac; \
	  if build-fuzz/bin/fuzz_{} $$limits -timeout=60 -rss_limit_mb=4096 -print_final_stats=1 \
	       -artifact_prefix=$(CURDIR)/build-fuzz/findings/{}- \
	       build-fuzz/corpus/{} fuzz/corpus/{} > build-fuzz/logs/{}.log 2>&1; \
	  then line="$$(grep -a "^Done" build-fuzz/logs/{}.log)"; \
	       cov="$$(grep -a -o "cov: [0-9]* ft: [0-9]* corp: [0-9]*/[0-9]*[a-zA-Z]*" build-fuzz/logs/{}.log | tail -1)"; \
	       echo "{}: $$line, $$cov" | tee -a build-fuzz/summary.txt; \
	  else echo "{}: a finding, see build-fuzz/logs/{}.log and build-fuzz/findings/" | tee -a build-fuzz/summary.txt; exit 1; fi'

format:
	@$(MAKE) --no-print-directory deps PACKAGES="$(FORMAT_PACKAGES)"
	$(CLANG_FORMAT) -i $$(git ls-files '*.cpp' '*.h' '*.cc')

clean:
	rm -rf build build-debug build-asan build-fuzz
