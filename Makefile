# VornixLabel: set-up, build, run and test on Debian 12.
PACKAGES := g++ cmake ninja-build ccache pkg-config \
	qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-image-formats-plugins qt6-qpa-plugins qt6-translations-l10n \
	libfreetype-dev libfontconfig-dev libcdio-dev libcups2 \
	libgtest-dev libgmock-dev libbenchmark-dev libzxing-dev libzint-dev \
	fonts-liberation2 fonts-dejavu-core fonts-opensymbol xvfb xauth poppler-utils emf2svg \
	desktop-file-utils appstream man-db
FUZZ_PACKAGES := clang libclang-rt-14-dev
PACKAGE_PACKAGES := dpkg-dev file

SHELL := /bin/bash
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
JOBS ?= $(shell nproc)
RELEASE_DIR := build/release
TEST_DIR := build/test
BENCH_DIR := build/bench
FUZZ_DIR := build/fuzz
FUZZ_SECONDS ?= 60
BENCH_FILTER ?= .

.PHONY: all setup setup-fuzz build run test bench fuzz install package clean

all: build

# Installs only what is absent; quiet and quick when everything is there.
setup:
	@missing=$$(for p in $(PACKAGES); do \
		dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
		echo "Installing: $$missing"; \
		$(SUDO) apt-get update -qq && \
		DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing >/dev/null; \
	fi

setup-fuzz: setup
	@$(MAKE) --no-print-directory setup PACKAGES="$(FUZZ_PACKAGES)"

$(RELEASE_DIR)/build.ninja: | setup
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORNIX_TESTS=OFF

build: setup $(RELEASE_DIR)/build.ninja
	cmake --build $(RELEASE_DIR) -j $(JOBS)

run: build
	$(RELEASE_DIR)/vornixlabel

$(TEST_DIR)/build.ninja: | setup
	cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORNIX_SANITIZE=ON -DVORNIX_TESTS=ON

test: setup $(TEST_DIR)/build.ninja
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
		ctest --output-on-failure -j $(JOBS)

$(BENCH_DIR)/build.ninja: | setup
	cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORNIX_TESTS=OFF -DVORNIX_BENCH=ON

bench: setup $(BENCH_DIR)/build.ninja
	cmake --build $(BENCH_DIR) -j $(JOBS)
	QT_QPA_PLATFORM=offscreen $(BENCH_DIR)/bench/vornix_bench --benchmark_filter='$(BENCH_FILTER)' \
		--benchmark_out=$(BENCH_DIR)/results.json --benchmark_out_format=json

$(FUZZ_DIR)/build.ninja: | setup-fuzz
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DVORNIX_TESTS=OFF -DVORNIX_FUZZ=ON

# Builds every fuzz target and runs each for FUZZ_SECONDS on its corpus under build/fuzz/corpus.
fuzz: setup-fuzz $(FUZZ_DIR)/build.ninja
	cmake --build $(FUZZ_DIR) -j $(JOBS)
	@set -o pipefail; for t in $(FUZZ_DIR)/fuzz/fuzz_*; do \
		[ -f $$t ] && [ -x $$t ] || continue; \
		name=$$(basename $$t); mkdir -p $(FUZZ_DIR)/corpus/$$name; \
		seeds=; [ -d fuzz/seeds/$$name ] && seeds=fuzz/seeds/$$name; \
		echo "== $$name"; \
		QT_QPA_PLATFORM=offscreen $$t -max_total_time=$(FUZZ_SECONDS) $(FUZZ_DIR)/corpus/$$name $$seeds 2>&1 | tail -n 3 || exit 1; \
	done

# Programs, manual, application entry and the file type of *.lab under /usr/local.
install: build
	$(SUDO) cmake --install $(RELEASE_DIR)

# A Debian package of the release build under build/release (vornixlabel_<version>_<arch>.deb).
package: build
	@$(MAKE) --no-print-directory setup PACKAGES="$(PACKAGE_PACKAGES)"
	cd $(RELEASE_DIR) && cpack -G DEB

clean:
	rm -rf build
