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
# build fails; V=1 shows them as they come.
ifeq ($(V),1)
  to_log :=
else
  to_log = >$(BUILD)/build.log 2>&1 || { tail -n 30 $(BUILD)/build.log; \
             echo "make: the build failed; all of its output is in $(BUILD)/build.log" >&2; exit 1; }
endif

.DEFAULT_GOAL := help
.PHONY: help demo test dist deps configure build clean

help:
	@echo "make demo    build flic.bvp and bvhost only, make a demo animation and show it ($(BUILD)/demo/)"
	@echo "make test    build everything and run every test, a line per group as it starts and ends"
	@echo "             (fresh clone, JOBS=4: about 3 1/2 minutes of building, then 1 1/2 of tests, 60 s fuzzing)"
	@echo "make dist UPLOADER=\"you@example.org (Your Name)\""
	@echo "             build everything and pack the Aminet archives into dist/"
	@echo "make deps    install the Debian packages the build needs (apt-get, as root or through sudo)"
	@echo "make clean   remove $(BUILD)/, everything the build made"
	@echo "make help    this list"
	@echo "Options: V=1 shows the compiler's lines, JOBS=N runs N jobs at once (default $(JOBS))."

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@echo "make: building everything in $(BUILD)/"
	@cmake --build $(BUILD) -j $(JOBS) $(to_log)

demo: configure
	@echo "make: building flic.bvp, bvhost and the demo generator in $(BUILD)/"
	@cmake --build $(BUILD) -j $(JOBS) --target $(DEMO_TARGETS) $(to_log)
	@scripts/demo $(BUILD)

SAMPLES := $(abspath $(CURDIR)/../shared/samples)

# A line as each group of tests starts and ends, and the output of those
# that fail.
test: build
	@cd $(BUILD) && { ctest --output-on-failure -j $(JOBS); echo $$? >ctest.status; } | $(CURDIR)/scripts/test-progress .; \
	  status=$$(cat ctest.status); \
	  [ -d "$(SAMPLES)" ] || echo "make: $(SAMPLES) is missing: the tests that read real FLIC files from it were skipped"; \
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
