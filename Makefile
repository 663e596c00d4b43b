# Korvane's one entry point: `make run` and `make test` set up a fresh Debian 12 machine from
# Debian's own packages, build, and start the program or run every test.

BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc)

# Debian 12 packages the build, the tests and the program need.
PACKAGES := cmake make g++ pkg-config qt6-base-dev libgl-dev \
            libgtest-dev libgmock-dev libbenchmark-dev libsqlite3-dev zlib1g-dev \
            fonts-arphic-uming fonts-noto-cjk fontconfig libc-bin clang-14 libclang-rt-14-dev clang-format-14 \
            qt6-qpa-plugins libqt6svg6 qt6-translations-l10n qt6-l10n-tools qt6-tools-dev \
            poppler-utils desktop-file-utils appstream groff-base dpkg-dev lintian hyperfine

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps build run test test-asan format format-check bench fuzz screenshots clean \
        install deb install-deb package-check

all: build

deps:
	@missing=$$(for p in $(PACKAGES); do \
	    dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; \
	  done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing from Debian: $$missing"; \
	  $(SUDO) apt-get update && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y $$missing; \
	fi

# Warnings are errors in CI builds.
WERROR := $(if $(CI),ON,OFF)

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_WERROR=$(WERROR)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/src/korvane

test: build format-check
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) --timeout 300
	$(MAKE) --no-print-directory package-check
	$(MAKE) --no-print-directory test-asan

# Installs the program, its desktop entry, icon, metainfo and manual page under PREFIX, below
# DESTDIR when one is given (a staging folder).
PREFIX ?= /usr/local
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# korvane_<version>_amd64.deb in $(BUILD)/package/, installed under /usr.
deb: build
	cpack --config $(BUILD)/CPackConfig.cmake -B $(BUILD)/package

# Installs that .deb with apt, which brings in the packages it depends on; as root, or through
# sudo for another user.
install-deb: deb
	version=$$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' $(BUILD)/CMakeCache.txt) && \
	  $(SUDO) apt-get install "$(abspath $(BUILD))/package/korvane_$${version}_amd64.deb"

# The validators on the desktop entry and the metainfo, and the .deb checked by lintian, against
# the install rules and the changelog, and run (tools/check-package.sh).
package-check: deb
	tools/check-package.sh $(BUILD)

# Every C++ file the project tracks, as .clang-format lays it out.
FORMAT_FILES = $(shell git ls-files '*.cpp' '*.h')

format: deps
	clang-format-14 -i $(FORMAT_FILES)

format-check: deps
	@clang-format-14 --dry-run --Werror $(FORMAT_FILES) || \
	  { echo "These files differ from .clang-format: run 'make format'"; exit 1; }

# The whole suite once more under AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKORVANE_BENCH=OFF \
	  -DKORVANE_SANITIZE=address,undefined -DKORVANE_WERROR=$(WERROR)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) --timeout 600

# Each fuzz target runs FUZZ_SECONDS on its corpus in fuzz/corpus/<target>/. The inputs it finds
# go to a scratch folder first and only those that reach something new are merged in, so the
# corpus stays small. An input that fails is written to fuzz/crashes/<target>/ and
# stops the run; `make test` replays both folders.
FUZZ_TARGETS := record number_entry name_codec product_code
FUZZ_RUNS := $(addprefix fuzz-,$(FUZZ_TARGETS))
FUZZ_OPTIONS_record := -max_len=44
FUZZ_OPTIONS_number_entry := -max_len=128 -dict=fuzz/number_entry.dict
FUZZ_OPTIONS_name_codec := -max_len=32
FUZZ_OPTIONS_product_code := -max_len=512 -dict=fuzz/product_code.dict
.PHONY: fuzz-build $(FUZZ_RUNS)

fuzz: $(FUZZ_RUNS)

fuzz-build: deps
	cmake -S fuzz -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

$(FUZZ_RUNS): fuzz-%: fuzz-build
	rm -rf $(FUZZ_BUILD)/found/$*
	mkdir -p $(FUZZ_BUILD)/found/$* fuzz/corpus/$* fuzz/crashes/$*
	$(FUZZ_BUILD)/$*_fuzz $(FUZZ_OPTIONS_$*) -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	  -artifact_prefix=fuzz/crashes/$*/ $(FUZZ_BUILD)/found/$* fuzz/corpus/$*
	$(FUZZ_BUILD)/$*_fuzz $(FUZZ_OPTIONS_$*) -merge=1 fuzz/corpus/$* $(FUZZ_BUILD)/found/$*

# The start is measured first, as whole processes: the program over both files at 32767 records
# until its main menu is painted (korvane_until_painted: the program's own sources, ended by the
# benchmark's one file linked beside them), against an empty Qt Widgets window ended the same way. Then
# the benchmarks, and at the end the table of ratios against their floors, also written to
# $(BUILD)/bench-ratios.txt (`name ratio target` a line). Each benchmark runs a moment before it
# is timed, so that none, the first above all, pays for the caches and clock the one before it
# left cold; floors and what they are compared with alike.
BENCH_START_DATA := $(BUILD)/bench-start-data
bench: build
	rm -rf $(BENCH_START_DATA)
	./$(BUILD)/bench/korvane_bench_data $(BENCH_START_DATA)/korvane
	QT_QPA_PLATFORM=offscreen XDG_DATA_HOME=$(abspath $(BENCH_START_DATA)) \
	  hyperfine -N --warmup 3 --runs 30 --export-json $(BUILD)/bench-start.json \
	  ./$(BUILD)/bench/korvane_until_painted ./$(BUILD)/bench/korvane_empty_window
	./$(BUILD)/bench/korvane_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
	  --benchmark_min_warmup_time=0.2 --start=$(BUILD)/bench-start.json --ratios=$(BUILD)/bench-ratios.txt

# The main menu and the seven screens, each worked a little over a scratch data folder and
# rendered offscreen, into docs/screenshots/ (shown in the README); a stocktaking listing
# scrolled to its end; the menu and the stocktaking screen again at a desktop scale of 2.
screenshots: build
	QT_QPA_PLATFORM=offscreen ./$(BUILD)/tools/korvane_screenshots docs/screenshots
	QT_QPA_PLATFORM=offscreen ./$(BUILD)/tools/korvane_screenshots --scale-2 docs/screenshots

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
