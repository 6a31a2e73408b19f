# The commands of the README's quick start. Plain `make` lists them.
BUILD := build
JOBS  := $(shell nproc 2>/dev/null || echo 2)
V     ?= 0

# What the demo needs: the module, the reference host and the demo generator.
DEMO_TARGETS := flic_module bvhost make_demo_flc

# CMake's own make runs below this one; without this it names every
# directory it enters and leaves.
MAKEFLAGS += --no-print-directory

# The compiler's lines go to $(BUILD)/build.log, whose end is shown when the
# build fails; V=1 shows them as they come (CMake's make names them only
# when asked to be verbose).
ifeq ($(V),1)
  build_output := --verbose
else
  build_output = >$(BUILD)/build.log 2>&1 || { tail -n 30 $(BUILD)/build.log; \
             echo "make: the build failed; all of its output is in $(BUILD)/build.log" >&2; exit 1; }
endif

.DEFAULT_GOAL := help
.PHONY: help demo test aros dist deps packages configure build clean distclean

# One printf, so that a reader that stops early (make help | head -2) meets
# no second write into a closed pipe.
help:
	@printf '%s\n' \
	  "make demo    build flic.bvp and bvhost, make a demo animation and show it" \
	  "             (in $(BUILD)/demo/)" \
	  "make test    build everything and run every test, a line per group of tests" \
	  "             (fresh clone, JOBS=4: about 3 1/2 minutes of building," \
	  "             1 1/2 of tests, 7 inside AROS)" \
	  "make aros    build (or find cached) the AROS systems the AROS tests run in" \
	  "             (with the kit in ../shared/aros)" \
	  "make dist UPLOADER=\"you@example.org (Your Name)\"" \
	  "             build everything and pack the Aminet archives into dist/" \
	  "make deps    install the Debian packages the build needs (apt-get, as root" \
	  "             or through sudo)" \
	  "make clean   remove $(BUILD)/, everything the build made" \
	  "make distclean  remove $(BUILD)/ and dist/, the release archives and readmes" \
	  "make help    this list" \
	  "Options: V=1 shows the compiler's lines, JOBS=N runs N jobs at once" \
	  "(default $(JOBS))."

deps:
	@scripts/install-deps

# What every build checks first: silent when all is there.
packages:
	@scripts/install-deps --quiet

configure: packages
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@echo "make: building everything in $(BUILD)/"
	@cmake --build $(BUILD) -j $(JOBS) $(build_output)

demo: configure
	@echo "make: building flic.bvp, bvhost and the demo generator in $(BUILD)/"
	@cmake --build $(BUILD) -j $(JOBS) --target $(DEMO_TARGETS) $(build_output)
	@scripts/demo $(BUILD)

SAMPLES := $(abspath $(CURDIR)/../shared/samples)

# The hosted AROS systems: the kit beside the project builds them into its
# cache. AROS_BUDGET=MINUTES (CI) builds what is missing only while the time
# allows, one architecture per run in turn.
AROS_KIT   ?= $(abspath $(CURDIR)/../shared/aros)
AROS_CACHE := $(or $(XDG_CACHE_HOME),$(HOME)/.cache)/aros-hosted
AROS_BUDGET ?=

aros:
	@scripts/aros-systems $(AROS_KIT) $(JOBS) $(AROS_BUDGET)

# The tests inside AROS run on every system that is built; each one that is
# not gets one line. They keep their own status: the test recipe's status
# holds the other tests' result.
aros_tests = aros_status=0; \
  for arch in i386 x86_64; do \
    if [ ! -x "$(AROS_KIT)/run-aros" ]; then \
      echo "make: the tests inside hosted AROS $$arch were skipped: no AROS kit at $(AROS_KIT)"; \
    elif [ -f "$(AROS_CACHE)/$$arch/.stamps/selftest" ]; then \
      echo "make: the tests inside hosted AROS $$arch"; \
      AROS_KIT=$(AROS_KIT) $(CURDIR)/tests/aros/run-aros-tests $$arch $(abspath $(BUILD)) || aros_status=1; \
    else \
      echo "make: the tests inside hosted AROS $$arch were skipped: it is not built ($(AROS_CACHE)/$$arch; make aros builds it)"; \
    fi; \
  done; \
  if [ ! -x "$(AROS_KIT)/run-aros-smp" ]; then \
    echo "make: the tests inside SMP x86_64 AROS were skipped: no run-aros-smp in the AROS kit at $(AROS_KIT)"; \
  elif [ -f "$(AROS_CACHE)/x86_64-smp/.stamps/built" ]; then \
    echo "make: the tests inside SMP x86_64 AROS (four CPUs, in QEMU)"; \
    AROS_KIT=$(AROS_KIT) $(CURDIR)/tests/aros/run-aros-tests x86_64-smp $(abspath $(BUILD)) || aros_status=1; \
  else \
    echo "make: the tests inside SMP x86_64 AROS were skipped: it is not built ($(AROS_CACHE)/x86_64-smp; make aros builds it)"; \
  fi; \
  $(native_tests) \
  [ $$aros_status -eq 0 ]

# The plug-in inside native i386 AROS, its files on FFS, SFS and the boot CD.
native_tests = \
  if [ ! -x "$(AROS_KIT)/i386-native/run-aros-i386" ]; then \
    echo "make: the tests inside native i386 AROS were skipped: no i386-native/run-aros-i386 in the AROS kit at $(AROS_KIT)"; \
  elif [ -f "$(AROS_CACHE)/i386-native/.stamps/built" ]; then \
    echo "make: the tests inside native i386 AROS (in QEMU; files on FFS, SFS and the boot CD)"; \
    native_started=$$(date +%s); \
    AROS_KIT=$(AROS_KIT) $(CURDIR)/tests/aros/run-aros-tests i386-native $(abspath $(BUILD)) || aros_status=1; \
    echo "make: the native i386 stage took $$(( $$(date +%s) - native_started )) s"; \
  else \
    echo "make: the tests inside native i386 AROS were skipped: it is not built ($(AROS_CACHE)/i386-native; make aros builds it)"; \
  fi;

# A line as each group of tests starts and ends, the output of those that
# fail, and at the end the tests that skipped themselves, from CTest's
# LastTest.log, which keeps every test's whole output. The tests are listed
# once before the run, into ctest-list.txt, which test-progress reads: a
# `ctest -N` during the run would rewrite LastTest.log, and the GoogleTest
# suites write their test lists at the first listing.
test: build
	@cd $(BUILD) && rm -f Testing/Temporary/LastTest.log && ctest -N >ctest-list.txt && { ctest --output-on-failure -j $(JOBS); echo $$? >ctest.status; } | $(CURDIR)/scripts/test-progress . || echo 1 >ctest.status; \
	  status=$$(cat ctest.status); \
	  [ -d "$(SAMPLES)" ] || echo "make: $(SAMPLES) is missing: the tests that read real FLIC files from it were skipped"; \
	  $(CURDIR)/scripts/test-skips Testing/Temporary/LastTest.log; \
	  $(aros_tests) || status=1; \
	  exit $$status

# UPLOADER (make dist UPLOADER="you@example.org (Your Name)") is checked
# before the build; make passes it to scripts/dist in the environment.
dist:
	@scripts/dist --check-uploader
	@$(MAKE) build
	@scripts/dist $(BUILD)

clean:
	@rm -rf $(BUILD)
	@echo "make: removed $(BUILD)/"
	@[ ! -d dist ] || echo "make: dist/ is kept, with the readmes' Uploader: address; make distclean removes it"

distclean:
	@rm -rf $(BUILD) dist
	@echo "make: removed $(BUILD)/ and dist/"
