# The two entry points: `make run` and `make test`. Both install what is
# missing, configure and build first.
BUILD_DIR ?= build
CMAKE_FLAGS ?=
ifdef CI
CMAKE_FLAGS += -DCORVANTA_WERROR=ON
endif

.PHONY: all deps configure build run test bench screenshots fuzz package clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR)

run: build
	$(BUILD_DIR)/bin/corvanta

# Tests run side by side, one per core: each starts its own servers, displays
# and database clusters on free ports, and the long ones are started first.
TEST_JOBS ?= $(shell nproc)
test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1 \
		ctest --no-tests=error --output-on-failure --timeout 600 --parallel $(TEST_JOBS)

bench: build
	@cmake --build $(BUILD_DIR) --target corvanta_benchmarks
	@for b in $(BUILD_DIR)/bin/bench_*; do echo "== $$b"; $$b || exit 1; done

screenshots: build
	@bash scripts/screenshots.sh $(BUILD_DIR)

# A Debian package of everything built, in $(BUILD_DIR)/; its library
# dependencies come from dpkg-shlibdeps.
package: build
	cd $(BUILD_DIR) && cpack -G DEB

# libFuzzer over every target under tests/fuzz/, FUZZ_SECONDS each (clang,
# with AddressSanitizer and UndefinedBehaviorSanitizer). MERGE=1 adds new
# finds to the committed corpus, which `make test` replays.
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
fuzz: deps
	@cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
		-DCORVANTA_FUZZ=ON -DCORVANTA_GUI=OFF -DCORVANTA_BENCH=OFF >/dev/null
	@cmake --build $(FUZZ_DIR) --target fuzz_targets
	@bash scripts/fuzz.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD_DIR) $(FUZZ_DIR)
