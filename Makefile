# Thin wrapper over CMake: installs what is missing, configures, builds, runs and tests.
#   make run    build everything (programs and the data archive) and start the editor
#   make test   build everything and run the whole suite through CTest, under sanitizers too, and the
#               model and redmap alone without SDL: the parts side by side, each in its own build
#               folder; warnings count as errors in every build

BUILD      ?= build
ASAN_BUILD ?= build-asan
NOSDL_BUILD ?= build-nosdl
WIN_BUILD  ?= build-win
WEB_BUILD  ?= build-web
# The page: index.html with its .js, .wasm and .data, nothing else needed beside them.
WEB_OUT    ?= $(BUILD)/web
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX     ?= /usr/local

# Debian packages the build, the tests and the art pipeline need (and npm, when no npm is found).
PACKAGES := build-essential cmake pkg-config git \
            libsdl2-dev libgtest-dev libgmock-dev libbenchmark-dev \
            strace libfreetype-dev libpng-dev librsvg2-dev libcairo2-dev nlohmann-json3-dev \
            fonts-terminus-otb xvfb xdotool x11-utils imagemagick libx11-dev python3 \
            clang libclang-rt-14-dev tiled xdg-utils shared-mime-info libfile-mimeinfo-perl appstream time \
            dpkg-dev lintian xz-utils xfonts-base g++-mingw-w64-x86-64 wine64 wine libz-mingw-w64-dev \
            emscripten chromium zopfli gettext

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps configure build run test test-fast test-sanitize test-nosdl windows test-windows test-web web bench bench-editor bench-idle bench-web fuzz fuzz-run fuzz-seeds monkey install package clean

all: build

# Installs only the packages that are not there yet.
deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || missing="$$missing $$p"; \
	done; \
	command -v npm >/dev/null 2>&1 || missing="$$missing nodejs npm"; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; \
	fi

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=$(PREFIX)

configure: deps $(BUILD)/CMakeCache.txt

# A build folder configured before warnings became errors by default is configured again, once.
WERROR_ON = grep -q '^REDEDIT_WERROR:BOOL=ON' $(1)/CMakeCache.txt || cmake -S . -B $(1) -DREDEDIT_WERROR=ON

build: configure
	@$(call WERROR_ON,$(BUILD))
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD) && ./rededit

test-fast: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

$(ASAN_BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DREDEDIT_SANITIZE=ON -DREDEDIT_BENCH=OFF \
	  -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1

test-sanitize: deps $(ASAN_BUILD)/CMakeCache.txt
	@$(call WERROR_ON,$(ASAN_BUILD))
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS) --timeout 900 -LE e2e

# The model, redmap and their suites configured with SDL out of sight: its pkg-config file is left
# out of the search path, so any lookup of SDL fails the configuration. Built unoptimised and
# without debugging information, the quickest to compile.
test-nosdl: deps
	@rm -rf $(NOSDL_BUILD)/pkgconfig && mkdir -p $(NOSDL_BUILD)/pkgconfig
	@for d in $$(pkg-config --variable pc_path pkg-config | tr : ' '); do \
	  for f in $$d/*.pc; do \
	    [ -e "$$f" ] && [ "$$(basename $$f)" != sdl2.pc ] && ln -s "$$f" $(NOSDL_BUILD)/pkgconfig/ 2>/dev/null; \
	  done; \
	done; true
	env -u PKG_CONFIG_PATH PKG_CONFIG_LIBDIR=$(CURDIR)/$(NOSDL_BUILD)/pkgconfig \
	  cmake -S . -B $(NOSDL_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG=-O0 -DCMAKE_CXX_FLAGS_DEBUG=-O0 \
	  -DREDEDIT_WITH_SDL=OFF \
	  -DREDEDIT_BENCH=OFF
	cmake --build $(NOSDL_BUILD) -j $(JOBS) --target redmap test_core test_model
	cd $(NOSDL_BUILD) && ctest --output-on-failure -j $(JOBS) -R '^(Random|ModelAlone|layer_check)'
	$(NOSDL_BUILD)/redmap --help >/dev/null

# The Windows programs, cross-built: SDL2 and libpng for Windows from Debian's source packages
# (built once, kept under ~/.cache/rededit-win), the host build's data archive and guide, and
# $(WIN_BUILD)/rededit-windows-VERSION.zip with rededit.exe, redmap.exe, DATA/, HELP/ and MAPS/.
windows: build
	@deps=$$(JOBS=$(JOBS) packaging/windows/build-deps.sh) && \
	  cmake -S . -B $(WIN_BUILD) -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64.cmake \
	    -DCMAKE_BUILD_TYPE=Release -DREDEDIT_WIN_DEPS="$$deps" -DREDEDIT_HOST_BUILD=$(CURDIR)/$(BUILD) \
	    -DREDEDIT_TESTS=OFF -DREDEDIT_BENCH=OFF -DREDEDIT_WERROR=ON
	cmake --build $(WIN_BUILD) -j $(JOBS)

# The Windows programs under Wine (a private prefix, no network) against the Linux build.
test-windows: windows
	tests/windows/suite.sh $(WIN_BUILD) $(BUILD)


# The editor as a web page: the native build first (datagen, the archive, the guide's pictures by
# redmap; the whole of it, so that `make test` never builds that folder twice at once), then the
# page by emscripten in a build folder of its own.
EMCC_ENV := NODE_PATH=/usr/share/nodejs
web: build
	$(EMCC_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DREDEDIT_WITH_SDL=OFF \
	  -DREDEDIT_TESTS=OFF -DREDEDIT_BENCH=OFF -DREDEDIT_NATIVE_BUILD=$(CURDIR)/$(BUILD) \
	  -DREDEDIT_WEB_OUT=$(CURDIR)/$(WEB_OUT) >/dev/null
	$(EMCC_ENV) cmake --build $(WEB_BUILD) -j $(JOBS) --target rededit_page
	@ls -l $(WEB_OUT)

# The page in headless Chromium, driven over its DevTools pipe, against redmap play.
test-web: web
	python3 tests/web/web_test.py --page $(WEB_OUT)/index.html --redmap $(BUILD)/redmap --data $(BUILD)/DATA/valdor.agg


# The parts of the suite. They build in folders of their own (those that need the native build wait
# for it), so `make test` runs them side by side, each part's output shown whole when it ends.
TEST_PARTS := test-fast test-sanitize test-nosdl test-windows test-web
test: deps
	$(MAKE) --no-print-directory --output-sync=target -j $(words $(TEST_PARTS)) $(TEST_PARTS)

# Each program prints its table, then each figure beside its yardstick and their ratio (from the
# median of the repetitions, which run interleaved so a figure and its yardstick share the machine).
BENCH_FLAGS ?= --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true --benchmark_min_time=0.1
bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b $(BENCH_FLAGS); done
	@echo "== bench/render_vs_tmxrasterizer.sh"; sh bench/render_vs_tmxrasterizer.sh $(BUILD)

# Start-up time to the first frame and peak memory of the real editor, under Xvfb.
bench-editor: build
	bench/editor_startup.sh $(BUILD)

# The page's size, start, generator speed against the native one, and idle load, side by side.
bench-web: web
	cmake --build $(BUILD) -j $(JOBS) --target bench_randmap_bench
	python3 bench/web_bench.py --page $(WEB_OUT)/index.html --native $(BUILD)/bench/bench_randmap_bench

# The idle editor's share of a core, windowed and full screen, beside an SDL window that only waits.
bench-idle: build
	bench/editor_idle.sh $(BUILD)

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DREDEDIT_FUZZ=ON -DREDEDIT_TESTS=OFF -DREDEDIT_BENCH=OFF
	cmake --build build-fuzz -j $(JOBS)

# make fuzz-run SECONDS=N [RUNS=N] [PARALLEL=N]: every fuzz target from its committed seed corpus
# (fuzz/corpus/) for N seconds or N executions, PARALLEL at a time on a core each; prints executions,
# executions a second, coverage and findings (crash files under build-fuzz/fuzz-artifacts/).
SECONDS  ?= 60
RUNS     ?= 0
PARALLEL ?= 1
fuzz-run: fuzz
	fuzz/run.sh build-fuzz $(SECONDS) $(RUNS) $(PARALLEL)

# Writes the seed corpus again from the fuzz build's data archive (it is committed).
fuzz-seeds: fuzz
	rm -rf fuzz/corpus/*/
	ASAN_OPTIONS=detect_leaks=0 build-fuzz/fuzz/fuzz_make_seeds build-fuzz/DATA/valdor.agg fuzz/corpus

# make monkey EVENTS=N SEED=S: N random events through the whole editor, checked after each; a
# failure prints the shortest script that still fails (and writes it to monkey-failure.txt).
# make monkey SCRIPT=FILE replays such a script.
EVENTS ?= 100000
SEED   ?= 1
SCRIPT ?=
monkey: build
	cd $(BUILD) && MONKEY_EVENTS=$(EVENTS) MONKEY_SEED=$(SEED) MONKEY_SCRIPT=$(abspath $(SCRIPT)) \
	  MONKEY_OUT=$(CURDIR)/monkey-failure.txt tests/test_monkey --gtest_filter=MonkeyLong.Run

install: build
	$(SUDO) cmake --install $(BUILD) --prefix $(PREFIX)

# Releases: the Debian package $(BUILD)/rededit_VERSION_ARCH.deb (CPack), and the web page as
# $(BUILD)/rededit-web-VERSION.tar.gz, ready to be served as static files.
VERSION = $(shell sed -n 's/^\#define REDEDIT_VERSION "\(.*\)"$$/\1/p' $(BUILD)/generated/core/rededit_version.h 2>/dev/null)
package: build web
	cd $(BUILD) && cpack -G DEB
	tar --sort=name --owner=0 --group=0 --numeric-owner --mtime=@0 -C $(WEB_OUT) -cf - . \
	  | gzip -9n >$(BUILD)/rededit-web-$(VERSION).tar.gz
	@echo "Made $(BUILD)/rededit-web-$(VERSION).tar.gz"

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(NOSDL_BUILD) $(WIN_BUILD) $(WEB_BUILD) build-fuzz
