# Front door: `make` builds build/meridox, `make run` starts it, `make test`
# builds the sanitizer test tree and runs every test.
BUILD      ?= build
TEST_BUILD ?= build-test
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE      ?= cmake

.PHONY: all run test install package package-check clean deps
.PHONY: clang-check reproducible-check
.PHONY: fuzz fuzz-ci fuzz-build fuzz-run
.PHONY: bench
.PHONY: windows test-windows package-windows

PREFIX     ?= /usr/local

# The Debian packages the goals of a run need are checked (and, as root,
# installed) by scripts/deps before any build tree is configured: one check
# for all the goals, so whatever is missing is named in one apt-get line.
DEPS_SET_test          := test
DEPS_SET_fuzz          := fuzz
DEPS_SET_fuzz-ci       := fuzz
DEPS_SET_fuzz-build    := fuzz
DEPS_SET_bench         := bench
DEPS_SET_package-check := build package-check
DEPS_SET_clang-check   := clang-check
DEPS_SET_reproducible-check := build windows
DEPS_SET_windows         := windows
DEPS_SET_package-windows := windows
DEPS_SET_test-windows    := test-windows
DEPS_SETS := $(sort $(foreach g,$(or $(MAKECMDGOALS),all),$(or $(DEPS_SET_$(g)),build)))

all: $(BUILD)/Makefile
	$(CMAKE) --build $(BUILD) -j $(JOBS) --target meridox

deps:
	@scripts/deps $(DEPS_SETS)

$(BUILD)/Makefile: CMakeLists.txt | deps
	$(CMAKE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DMERIDOX_TESTS=OFF

# In a scratch directory of the build tree: the batch file the program
# writes to its current directory stays out of the checkout.
RUN_DIR ?= $(BUILD)/run

run: all
	mkdir -p $(RUN_DIR)
	cd $(RUN_DIR) && $(abspath $(BUILD))/meridox

$(TEST_BUILD)/Makefile: CMakeLists.txt | deps
	$(CMAKE) -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DMERIDOX_TESTS=ON -DMERIDOX_SANITIZE=ON \
	    -DMERIDOX_E2E_BINARY=$(abspath $(BUILD))/meridox

test: all $(TEST_BUILD)/Makefile
	$(CMAKE) --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS)

# Honours PREFIX and DESTDIR: make install PREFIX=/usr DESTDIR=/tmp/stage.
# The program is installed stripped, as the package carries it.
install: all
	DESTDIR=$(DESTDIR) $(CMAKE) --install $(BUILD) --prefix $(PREFIX) --strip

# A Debian package in build/: meridox_<version>_<arch>.deb
VERSION := $(shell grep -o -m1 'meridox VERSION [0-9.]*' CMakeLists.txt | cut -d' ' -f3)
DEB      = $(BUILD)/meridox_$(VERSION)_$(shell dpkg --print-architecture 2>/dev/null || echo amd64).deb

# The packages are reproducible: the same source gives the same bytes,
# whenever and wherever it is built. Every file time in them is
# SOURCE_DATE_EPOCH, by default the time of the last commit (outside a git
# checkout, that of CMakeLists.txt).
SOURCE_DATE_EPOCH ?= $(or $(shell git log -1 --format=%ct 2>/dev/null),$(shell stat -c %Y CMakeLists.txt))
export SOURCE_DATE_EPOCH

package: all
	cd $(BUILD) && cpack -G DEB

# The package as Debian's tools see it: any error or warning from lintian,
# any warning from groff on the man page on any of its devices, or a
# packaged program without the hardening, needing a shared library beyond
# the C library, or needing a newer C library than the package's Depends
# asks for fails.
GROFF_DEVICES := utf8 ascii latin1 ps
package-check: package
	@for dev in $(GROFF_DEVICES); do \
	    out=$$(groff -ww -man -T$$dev doc/meridox.1 2>&1 >/dev/null); \
	    if [ -n "$$out" ]; then echo "$$out"; echo "package-check: groff -T$$dev warns on doc/meridox.1"; exit 1; fi; \
	done
	rm -rf $(BUILD)/deb-contents && dpkg-deb -x $(DEB) $(BUILD)/deb-contents
	scripts/check-hardening $(BUILD)/deb-contents/usr/bin/meridox
	scripts/check-libc-depends $(DEB) $(BUILD)/deb-contents/usr/bin/meridox
	@# Any shared library beyond the C library (the maths library, brought in
	@# by one function) costs every run its pages: the package needs libc6 alone.
	@needed=$$(readelf -d $(BUILD)/deb-contents/usr/bin/meridox | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | \
	    grep -vx -e 'libc\.so\.6' -e 'ld-linux[-a-z0-9_.]*\.so\.[0-9]*' || true); \
	if [ -n "$$needed" ]; then echo "package-check: the program needs more than the C library: $$needed"; exit 1; fi
	lintian --fail-on error,warning $(DEB)

# Everything (the program, the tests, the benchmarks) built by clang with
# its warnings as errors, in a tree of its own.
CLANG_BUILD ?= build-clang

$(CLANG_BUILD)/Makefile: CMakeLists.txt | deps
	CC=clang CXX=clang++ $(CMAKE) -S . -B $(CLANG_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-Werror \
	    -DMERIDOX_TESTS=ON -DMERIDOX_BENCH=ON

clang-check: $(CLANG_BUILD)/Makefile
	$(CMAKE) --build $(CLANG_BUILD) -j $(JOBS)

# Two builds of the packages from two copies of the checkout at different
# paths, in build trees of different names, must give the same bytes. The
# copies hold what git would commit now (tracked and new files, none that
# it ignores).
REPRO_BUILD ?= build-repro
REPRO_A     := $(REPRO_BUILD)/one/meridox
REPRO_B     := $(REPRO_BUILD)/second/checkout-elsewhere
REPRO_FILES  = $(notdir $(DEB)) windows-64/meridox-$(VERSION)-windows-64bit.zip \
               windows-32/meridox-$(VERSION)-windows-32bit.zip

reproducible-check: deps
	rm -rf $(REPRO_BUILD)
	@set -e; for copy in $(REPRO_A) $(REPRO_B); do \
	    mkdir -p $$copy; \
	    git ls-files -z --cached --others --exclude-standard | \
	        tar --null --files-from=- --ignore-failed-read -cf - | tar -xf - -C $$copy; \
	done
	$(MAKE) -C $(REPRO_A) repro-packages MERIDOX_DEPS=skip BUILD=build-a OUT=$(abspath $(REPRO_BUILD))/a
	$(MAKE) -C $(REPRO_B) repro-packages MERIDOX_DEPS=skip BUILD=tree-b OUT=$(abspath $(REPRO_BUILD))/b
	@set -e; for f in $(REPRO_FILES); do \
	    cmp $(REPRO_BUILD)/a/$$f $(REPRO_BUILD)/b/$$f; \
	    echo "reproducible-check: $$f is the same in both builds"; \
	done

# One copy's packages into $(OUT), for reproducible-check.
.PHONY: repro-packages
repro-packages:
	$(MAKE) package package-windows WINDOWS_BUILD=$(BUILD)-windows WINDOWS32_BUILD=$(BUILD)-windows-32
	mkdir -p $(OUT)/windows-64 $(OUT)/windows-32
	cp $(DEB) $(OUT)/
	cp $(BUILD)-windows/meridox-$(VERSION)-windows-64bit.zip $(OUT)/windows-64/
	cp $(BUILD)-windows-32/meridox-$(VERSION)-windows-32bit.zip $(OUT)/windows-32/

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(FUZZ_BUILD) $(BENCH_BUILD) $(BASELINE_DIR) $(WINDOWS_BUILD) $(WINDOWS32_BUILD) $(WINDOWS32_TEST_BUILD) \
	    $(CLANG_BUILD) $(REPRO_BUILD)

# Benchmarks (bench/), run on build/meridox in a pseudo-terminal: bytes
# written against their lower bound, bytes per key, time to the first frame,
# peak memory and CPU while waiting, against dialog(1) where it is installed
# and the floor of /bin/true and a printf exec. Numbers, not tests.
# BENCH_ARGS: e.g. --runs 51, --keys.
#
# BASELINE=<git revision>: that revision's program too, built for release
# from its own sources and build files in $(BASELINE_DIR)/<commit>/ (taken
# with git archive, so the checkout is not touched), measured in the same run
# turn about with this one, each figure of both with their ratio. Tried back
# to 2da1d12, the revision of the package's 2.0.0 entry: a program without
# --quiet is run without it, and one whose screens the benchmark cannot
# drive is reported as such, its figures left out, the run going on.
BENCH_BUILD  ?= build-bench
BENCH_ARGS   ?=
BASELINE     ?=
BASELINE_DIR ?= build-bench-baseline

$(BENCH_BUILD)/Makefile: CMakeLists.txt bench/CMakeLists.txt | deps
	$(CMAKE) -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DMERIDOX_TESTS=OFF -DMERIDOX_BENCH=ON

ifneq ($(strip $(BASELINE)),)
BASELINE_COMMIT := $(shell git rev-parse --verify --quiet '$(BASELINE)^{commit}')
ifeq ($(BASELINE_COMMIT),)
$(error BASELINE=$(BASELINE) names no commit of this repository)
endif
BASELINE_TREE    := $(BASELINE_DIR)/$(BASELINE_COMMIT)
BASELINE_PROGRAM := $(abspath $(BASELINE_TREE))/build/meridox
BENCH_BASELINE   := --baseline $(BASELINE_PROGRAM)
endif

.PHONY: bench-baseline
bench-baseline: | deps
ifneq ($(strip $(BASELINE)),)
	@if [ ! -f $(BASELINE_TREE)/source/CMakeLists.txt ]; then \
	    rm -rf $(BASELINE_TREE) && mkdir -p $(BASELINE_TREE)/source && \
	    git archive $(BASELINE_COMMIT) | tar -x -C $(BASELINE_TREE)/source; \
	fi
	$(CMAKE) -S $(BASELINE_TREE)/source -B $(BASELINE_TREE)/build -DCMAKE_BUILD_TYPE=Release -DMERIDOX_TESTS=OFF
	$(CMAKE) --build $(BASELINE_TREE)/build -j $(JOBS) --target meridox
endif

bench: all $(BENCH_BUILD)/Makefile bench-baseline
	$(CMAKE) --build $(BENCH_BUILD) -j $(JOBS) --target meridox_bench
	./$(BENCH_BUILD)/bench/meridox_bench $(BENCH_ARGS) $(BENCH_BASELINE) $(abspath $(BUILD))/meridox

# libFuzzer targets, built by clang in a tree of their own. `make fuzz` runs
# each for FUZZ_SECONDS, `make fuzz-ci` for FUZZ_CI_SECONDS. Each runs on a
# scratch copy of its seed corpus (fuzz/corpus/<target>), so the committed
# seeds never grow; an input that crashes is kept in $(FUZZ_BUILD)/crashes/.
FUZZ_BUILD      ?= build-fuzz
FUZZ_SECONDS    ?= 60
FUZZ_CI_SECONDS ?= 6
FUZZ_TARGETS    := $(basename $(notdir $(wildcard fuzz/*.cpp)))

$(FUZZ_BUILD)/Makefile: CMakeLists.txt fuzz/CMakeLists.txt | deps
	CC=clang CXX=clang++ $(CMAKE) -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
	    -DMERIDOX_TESTS=OFF -DMERIDOX_FUZZ=ON

fuzz-build: $(FUZZ_BUILD)/Makefile
	$(CMAKE) --build $(FUZZ_BUILD) -j $(JOBS) --target meridox_fuzzers

fuzz: fuzz-build
	@$(MAKE) --no-print-directory fuzz-run FUZZ_TIME=$(FUZZ_SECONDS)

fuzz-ci: fuzz-build
	@$(MAKE) --no-print-directory fuzz-run FUZZ_TIME=$(FUZZ_CI_SECONDS)

fuzz-run:
	@set -e; mkdir -p $(FUZZ_BUILD)/crashes; \
	for t in $(FUZZ_TARGETS); do \
	    work=$(FUZZ_BUILD)/corpus/$$t; log=$(FUZZ_BUILD)/$$t.log; \
	    rm -rf $$work; mkdir -p $$work; \
	    if [ -d fuzz/corpus/$$t ]; then cp fuzz/corpus/$$t/* $$work/; fi; \
	    echo "fuzz: $$t, $(FUZZ_TIME) s"; \
	    if ! $(FUZZ_BUILD)/fuzz/$$t -max_total_time=$(FUZZ_TIME) -timeout=10 \
	            -artifact_prefix=$(FUZZ_BUILD)/crashes/$$t- $$work >$$log 2>&1; then \
	        tail -n 60 $$log; echo "fuzz: $$t FAILED (log: $$log)"; exit 1; \
	    fi; \
	    grep '^Done ' $$log || true; \
	done

# The Windows console programs, cross-built with mingw-w64 and statically
# linked: build-windows/meridox.exe (x86-64, for 64-bit Windows) and
# build-windows-32/meridox.exe (i686 without SSE2, for the 32-bit Windows
# that runs DOS programs natively, from XP SP3 on). Their tests (the
# host-independent ones and the Windows host's own) run under wine through
# ctest, each build in a wine prefix of its own architecture. D: and the
# share \\meridox\share are directories of the build tree, linked into
# wine's drives before the server starts.
#
# The 32-bit program is built by the Win32-threads compilers, whose runtime
# imports nothing XP lacks; googletest needs the POSIX-threads ones, so the
# 32-bit tests are built from the same sources in a tree of their own
# (build-windows-32-test), and check and run the program of build-windows-32.
WINDOWS_BUILD   ?= build-windows
WINDOWS32_BUILD ?= build-windows-32
WINDOWS32_TEST_BUILD ?= $(WINDOWS32_BUILD)-test
# Many wine processes at once now and then end with the dynamic loader's
# assertion in dl-fini after the test has passed (seen at -j15, not at -j2):
# a test that fails that way is run again, one that fails each time fails.
WINE_JOBS     ?= 4
WINE_TRIES    ?= 3
WINEPREFIX    ?= $(or $(TMPDIR),/tmp)/wineprefix-$(shell id -u)
# The 32-bit program's prefix: one made by 64-bit wine alone cannot run it.
WINEPREFIX32  ?= $(WINEPREFIX)-i686
export WINEPREFIX

WINDOWS_TESTS = $(if $(filter test-windows,$(MAKECMDGOALS)),ON,OFF)

$(WINDOWS_BUILD)/Makefile: CMakeLists.txt cmake/mingw-w64.cmake cmake/mingw-w64-x86_64.cmake | deps
	$(CMAKE) -S . -B $(WINDOWS_BUILD) -DCMAKE_TOOLCHAIN_FILE=$(abspath cmake/mingw-w64-x86_64.cmake) \
	    -DCMAKE_BUILD_TYPE=Release -DMERIDOX_TESTS=$(WINDOWS_TESTS)

# A tree set up before the 32-bit program was built with Win32 threads
# keeps the compilers it found then: it is set up anew.
$(WINDOWS32_BUILD)/Makefile: CMakeLists.txt cmake/mingw-w64.cmake cmake/mingw-w64-i686.cmake | deps
	@if grep -qs 'set(CMAKE_CXX_COMPILER ".*-posix")' $(WINDOWS32_BUILD)/CMakeFiles/*/CMakeCXXCompiler.cmake; then \
	    echo "$(WINDOWS32_BUILD) was set up for the POSIX-threads compilers: setting it up anew"; \
	    rm -rf $(WINDOWS32_BUILD)/CMakeCache.txt $(WINDOWS32_BUILD)/CMakeFiles; \
	fi
	$(CMAKE) -S . -B $(WINDOWS32_BUILD) -DCMAKE_TOOLCHAIN_FILE=$(abspath cmake/mingw-w64-i686.cmake) \
	    -DCMAKE_BUILD_TYPE=Release -DMERIDOX_TESTS=OFF

windows: $(WINDOWS_BUILD)/Makefile $(WINDOWS32_BUILD)/Makefile
	$(CMAKE) --build $(WINDOWS_BUILD) -j $(JOBS) --target meridox
	$(CMAKE) --build $(WINDOWS32_BUILD) -j $(JOBS) --target meridox

# One build's tests: $(1) the build tree, $(2) its toolchain file, $(3) its
# wine prefix, $(4) more of its configuration.
define windows_tests
	$(CMAKE) -S . -B $(1) -DCMAKE_TOOLCHAIN_FILE=$(abspath $(2)) -DCMAKE_BUILD_TYPE=Release -DMERIDOX_TESTS=ON $(4)
	WINEPREFIX=$(3) $(CMAKE) --build $(1) -j $(JOBS)
	WINEPREFIX=$(3) cmake/wine-drive.sh d $(abspath $(1))/drive-d
	mkdir -p $(1)/shares/share
	WINEPREFIX=$(3) cmake/wine-drive.sh share meridox $(abspath $(1))/shares
	cd $(1) && WINEPREFIX=$(3) MERIDOX_TEST_DRIVE=D MERIDOX_TEST_SHARE=//meridox/share \
	    ctest --output-on-failure -j $(WINE_JOBS) --repeat until-pass:$(WINE_TRIES); status=$$?; \
	    WINEPREFIX=$(3) $(CURDIR)/cmake/wine-drive.sh stop; exit $$status
endef

WINDOWS32_SHIPPED = -DMERIDOX_WINDOWS_PROGRAM=$(abspath $(WINDOWS32_BUILD))/meridox.exe

test-windows: deps $(WINDOWS32_BUILD)/Makefile
	$(call windows_tests,$(WINDOWS_BUILD),cmake/mingw-w64-x86_64.cmake,$(WINEPREFIX))
	$(CMAKE) --build $(WINDOWS32_BUILD) -j $(JOBS) --target meridox
	$(call windows_tests,$(WINDOWS32_TEST_BUILD),cmake/mingw-w64-i686-posix.cmake,$(WINEPREFIX32),$(WINDOWS32_SHIPPED))

# The two programs in zips named for the Windows each is for, each with the
# manual page as plain text (meridox.txt), the README and the licence, these
# three with CR LF line ends as Windows' editors want them:
# build-windows/meridox-<version>-windows-64bit.zip and
# build-windows-32/meridox-<version>-windows-32bit.zip. The zips are
# reproducible (scripts/zip-files).
package-windows: windows
	$(call windows_zip,$(WINDOWS_BUILD),64bit)
	$(call windows_zip,$(WINDOWS32_BUILD),32bit)

# $(1) the build tree, $(2) the zip's name for its Windows.
define windows_zip
	rm -rf $(1)/package && mkdir -p $(1)/package
	cp $(1)/meridox.exe $(1)/package/
	groff -man -Tascii -P-cbu doc/meridox.1 >$(1)/package/meridox.man
	sed 's/\r*$$/\r/' $(1)/package/meridox.man >$(1)/package/meridox.txt && rm $(1)/package/meridox.man
	sed 's/\r*$$/\r/' README.md >$(1)/package/README.md
	sed 's/\r*$$/\r/' LICENSE >$(1)/package/LICENSE
	scripts/zip-files $(1)/meridox-$(VERSION)-windows-$(2).zip \
	    $(addprefix $(1)/package/,meridox.exe meridox.txt README.md LICENSE)
endef
