# Everyday commands. Each one installs what the build needs first, so a fresh Debian machine
# needs nothing done by hand.

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD_DIR ?= build
ASAN_DIR ?= build-asan
BENCH_DIR ?= build-bench
# Generous enough for the sanitizer build, short enough that a hung test fails the run.
TEST_TIMEOUT ?= 600

# play and test share build/, so they use one configuration: switching between them must not
# rebuild everything.
CONFIGURE_MAIN = cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DRIVULET_WERROR=ON
# -O1 with line tables: sanitizer builds compile much faster than at -O2 and still give
# readable reports.
CONFIGURE_ASAN = cmake -S . -B $(ASAN_DIR) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
	-DRIVULET_SANITIZE=ON -DRIVULET_WERROR=ON -DRIVULET_BENCH=OFF
CONFIGURE_BENCH = cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release -DRIVULET_TESTS=OFF \
	-DRIVULET_BENCH=ON

# What `make play` runs: the game in its window (without a display it says so and exits).
PLAY_COMMAND = ./$(BUILD_DIR)/rivulet
PLAY_NOTE = Opening the game's window (F11: full screen; without a display, use --headless).

# Any sanitizer finding, leaks included, stops the test at once and fails it.
SANITIZER_ENV = ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

FORMAT_FILES = $(shell find src tests bench -type f \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null)

.PHONY: help deps play test sanitize format format-check bench clean

help:
	@echo "make play          build and run the game"
	@echo "make test          build everything and run the tests"
	@echo "make sanitize      the tests under AddressSanitizer and UBSan ($(ASAN_DIR)/)"
	@echo "make bench         build and run the benchmarks ($(BENCH_DIR)/)"
	@echo "make format        reformat src, tests and bench"
	@echo "make format-check  fail if any file is not formatted"
	@echo "make clean         remove $(BUILD_DIR)/, $(ASAN_DIR)/ and $(BENCH_DIR)/"

deps:
	@bash scripts/install-deps.sh

play: deps
	$(CONFIGURE_MAIN)
	cmake --build $(BUILD_DIR) --target rivulet -j$(JOBS)
	@echo "$(PLAY_NOTE)"
	$(PLAY_COMMAND)

test: deps
	$(CONFIGURE_MAIN)
	cmake --build $(BUILD_DIR) -j$(JOBS)
	ctest --test-dir $(BUILD_DIR) --output-on-failure --timeout $(TEST_TIMEOUT) -j$(JOBS)

sanitize: deps
	$(CONFIGURE_ASAN)
	cmake --build $(ASAN_DIR) -j$(JOBS)
	$(SANITIZER_ENV) ctest --test-dir $(ASAN_DIR) --output-on-failure --timeout $(TEST_TIMEOUT) \
		-j$(JOBS)

bench: deps
	$(CONFIGURE_BENCH)
	cmake --build $(BENCH_DIR) -j$(JOBS)
	@if [ -x $(BENCH_DIR)/bench/rivulet_bench ]; then \
		$(BENCH_DIR)/bench/rivulet_bench; \
	else \
		echo "No benchmarks to run yet."; \
	fi

format:
	clang-format -i $(FORMAT_FILES)

format-check:
	clang-format --dry-run -Werror $(FORMAT_FILES)

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(BENCH_DIR)
