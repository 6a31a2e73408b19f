# The two commands of the README's quick start.
BUILD := build
JOBS  := $(shell nproc 2>/dev/null || echo 2)

.PHONY: demo test dist deps configure build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

demo: build
	@scripts/demo $(BUILD)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

dist: build
	@scripts/dist $(BUILD)
