# The two commands of the README: `make run` and `make test`. Both install what is missing.
BUILD      ?= build
ASAN_BUILD ?= build-asan
# The fuzz build is the `fuzz` preset's folder.
FUZZ_BUILD := build-fuzz
FUZZERS    := fuzz_lzw_expand fuzz_passlist_load fuzz_organiser_ini fuzz_events_file fuzz_theme_file
FUZZ_SECONDS ?= 20
CMAKE_FLAGS ?=
JOBS       ?= $(shell nproc)
# Where `make install` puts the programs; the build is configured for it, since the program looks
# for its shipped themes and languages there. DESTDIR, when given, goes in front of it. CI ends
# with the Debian package, which is built for /usr, so its build is configured so from the start.
PREFIX     ?= $(if $(filter true,$(CI)),/usr,/usr/local)
# CI builds stop at the first compiler warning; local builds only show them.
WERROR     := $(if $(filter true,$(CI)),ON,OFF)
CLANG_FORMAT ?= $(shell command -v clang-format-14 || echo clang-format)

.PHONY: all deps configure build run install package test test-unit test-asan test-desktop test-package \
  test-fuzz bench format check-format clean

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZT_WERROR=$(WERROR) \
	  -DCMAKE_INSTALL_PREFIX=$(PREFIX) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/zentick

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix $(PREFIX) --strip

# The Debian package, $(BUILD)/zentick_VERSION_ARCH.deb, built for /usr.
package: PREFIX = /usr
package: build
	cmake --build $(BUILD) --target package

test-unit: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZT_SANITIZE=ON -DZT_BUILD_BENCH=OFF \
	  -DZT_WERROR=$(WERROR)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# Builds the fuzzers alone (clang) and runs each for FUZZ_SECONDS from its seeds in
# fuzz/corpus/NAME/; what a run learns goes to $(FUZZ_BUILD)/corpus/NAME/, a crashing input to
# $(FUZZ_BUILD)/NAME-crash-*.
test-fuzz: deps
	cmake --preset fuzz -DZT_WERROR=$(WERROR)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(FUZZERS)
	@for f in $(FUZZERS); do \
	  echo "== $$f ($(FUZZ_SECONDS) s)"; mkdir -p $(FUZZ_BUILD)/corpus/$$f; \
	  if ! $(FUZZ_BUILD)/bin/$$f -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 \
	      -artifact_prefix=$(FUZZ_BUILD)/$$f- -print_final_stats=1 \
	      $(FUZZ_BUILD)/corpus/$$f fuzz/corpus/$$f >$(FUZZ_BUILD)/$$f.log 2>&1; then \
	    tail -n 60 $(FUZZ_BUILD)/$$f.log; exit 1; \
	  fi; \
	  grep -E '^(Done|stat::(number_of_executed_units|peak_rss_mb))' $(FUZZ_BUILD)/$$f.log; \
	done

test-desktop: build
	xvfb-run -a -s "-screen 0 1024x768x24" dbus-run-session -- \
	  tests/desktop/session.sh tests/desktop/run.sh $(BUILD)/bin

# Installs that package (dpkg, as root), runs the installed programs and removes it again.
test-package: package
	scripts/check-package.sh $(BUILD)

# With CI=true the suite also runs under the sanitizers, the program is started headless, the
# package is installed and tried, and the fuzzers run briefly.
test: test-unit
ifeq ($(CI),true)
	$(MAKE) test-asan test-desktop test-package test-fuzz
endif

# The benchmark programs, then the running program under Xvfb beside the Qt floor and xclock
# (QUICK=1 for one short round).
bench: build
	@for b in $(BUILD)/bin/bench_*; do echo "== $$b"; $$b --benchmark_min_time=0.2; done
	@bench/measure-desktop.sh $(BUILD)/bin
	@echo "== bench/tool-speed.py"; python3 bench/tool-speed.py $(BUILD)

format:
	$(CLANG_FORMAT) -i $$(git ls-files '*.cpp' '*.h')

# The check `make test` runs as well (ctest: format); it changes nothing.
check-format:
	@CLANG_FORMAT=$(CLANG_FORMAT) scripts/check-format.sh

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
