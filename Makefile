# Everyday commands. Each one installs what the build needs first, so a fresh Debian machine
# needs nothing done by hand.

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD_DIR ?= build
ASAN_DIR ?= build-asan
BENCH_DIR ?= build-bench
# The libFuzzer build (clang), how long `make fuzz` runs its targets side by side, and how long
# CI runs them.
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 600
CI_FUZZ_SECONDS ?= 60
FUZZ_TARGETS = content save input options
# Frames a level that `make soak` plays (CI plays the short soak among the tests).
SOAK_FRAMES ?= 20000
# The browser build, and the cache of SDL2 and Bullet compiled for it (kept across `make clean`).
WEB_DIR ?= build-web
WEB_DEPS ?= $(if $(RIVULET_WEB_DEPS),$(RIVULET_WEB_DEPS),$(HOME)/.cache/rivulet-web)
# Where `make serve-web` listens: this machine only, unless HOST=0.0.0.0 is asked for.
HOST ?= 127.0.0.1
PORT ?= 8080
# Generous enough for the sanitizer build, short enough that a hung test fails the run.
TEST_TIMEOUT ?= 600

# play and test share build/, so they use one configuration: switching between them must not
# rebuild everything.
CONFIGURE_MAIN = cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DRIVULET_WERROR=ON
# -O1 with line tables: sanitizer builds compile much faster than at -O2 and still give
# readable reports. The builds other than the everyday one compile a folder's files a few at a
# time as one unit, in about half the time (the everyday build checks each file's includes).
UNITY = -DCMAKE_UNITY_BUILD=ON
CONFIGURE_ASAN = cmake -S . -B $(ASAN_DIR) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
	-DRIVULET_SANITIZE=ON -DRIVULET_WERROR=ON -DRIVULET_BENCH=OFF $(UNITY)
# Everything instrumented for libFuzzer and the sanitizers, at -O1 as above (it compiles in
# about half the time of -O2); only the fuzz targets and what they link are built.
CONFIGURE_FUZZ = CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=Debug \
	-DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DRIVULET_FUZZ=ON -DRIVULET_TESTS=OFF -DRIVULET_BENCH=OFF $(UNITY)
# ThreadSanitizer on the tests of what runs on several threads (the worker pool, the fluid).
TSAN_DIR ?= build-tsan
CONFIGURE_TSAN = cmake -S . -B $(TSAN_DIR) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
	-DRIVULET_TSAN=ON -DRIVULET_WERROR=ON -DRIVULET_BENCH=OFF $(UNITY)
TSAN_ENV = TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
CONFIGURE_BENCH = cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release -DRIVULET_TESTS=OFF \
	-DRIVULET_BENCH=ON

# What `make play` runs: the game in its window (without a display it says so and exits).
PLAY_COMMAND = ./$(BUILD_DIR)/rivulet
PLAY_NOTE = Opening the game's window (F11: full screen; without a display, use --headless).

# Any sanitizer finding, leaks included, stops the test at once and fails it.
SANITIZER_ENV = ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

FORMAT_FILES = $(shell find src tests bench fuzz -type f \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null)

# emcc runs parts of itself in Node.js, which does not look in Debian's module folder by itself.
WEB_ENV = NODE_PATH=/usr/share/nodejs
CONFIGURE_WEB = $(WEB_ENV) emcmake cmake -S . -B $(WEB_DIR) -DCMAKE_BUILD_TYPE=Release \
	-DRIVULET_WERROR=ON -DRIVULET_WEB_DEPS=$(WEB_DEPS) $(UNITY)
# The page's second build, with threads (used where the page is isolated across origins); its
# files join the first build's in $(WEB_DIR).
WEB_THREADS_DIR ?= $(WEB_DIR)-threads
CONFIGURE_WEB_THREADS = $(WEB_ENV) emcmake cmake -S . -B $(WEB_THREADS_DIR) \
	-DCMAKE_BUILD_TYPE=Release -DRIVULET_WERROR=ON -DRIVULET_WEB_DEPS=$(WEB_DEPS) \
	-DRIVULET_WEB_THREADS=ON $(UNITY)
WEB_THREADS_FILES = index-threads.js index-threads.wasm index-threads.data index-threads.worker.js

.PHONY: help deps play test sanitize tsan fuzz ci-fuzz soak format format-check bench clean web serve-web web-test \
	web-screenshot

help:
	@echo "make play          build and run the game"
	@echo "make test          build everything and run the tests"
	@echo "make sanitize      the tests under AddressSanitizer and UBSan ($(ASAN_DIR)/)"
	@echo "make tsan          the worker pool's and the fluid's tests under ThreadSanitizer ($(TSAN_DIR)/)"
	@echo "make bench         build and run the benchmarks ($(BENCH_DIR)/)"
	@echo "make fuzz          run the libFuzzer targets side by side for FUZZ_SECONDS (default"
	@echo "                   $(FUZZ_SECONDS)) ($(FUZZ_DIR)/); make ci-fuzz: for $(CI_FUZZ_SECONDS)s, as CI does"
	@echo "make soak          every level with random input for SOAK_FRAMES (default $(SOAK_FRAMES)) frames,"
	@echo "                   under the sanitizers ($(ASAN_DIR)/)"
	@echo "make format        reformat src, tests and bench"
	@echo "make format-check  fail if any file is not formatted"
	@echo "make clean         remove $(BUILD_DIR)/, $(ASAN_DIR)/, $(BENCH_DIR)/, $(FUZZ_DIR)/ and $(TSAN_DIR)/"
	@echo "make web           build the browser version into $(WEB_DIR)/ (WebAssembly, WebGL 2; a"
	@echo "                   build with threads too, for pages isolated across origins)"
	@echo "make serve-web     build it and serve it at http://$(HOST):$(PORT)/ (HOST=0.0.0.0: the"
	@echo "                   local network, to play on a phone; PORT=N another port)"
	@echo "make web-test      build it and play it in headless Chromium on a phone-sized touch screen"
	@echo "make web-screenshot  redraw docs/web-phone.png from the browser build"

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

tsan: deps
	$(CONFIGURE_TSAN)
	cmake --build $(TSAN_DIR) -j$(JOBS) --target test_workers test_fluid
	$(TSAN_ENV) ctest --test-dir $(TSAN_DIR) --output-on-failure --timeout $(TEST_TIMEOUT) -j$(JOBS)

fuzz: deps
	$(CONFIGURE_FUZZ)
	cmake --build $(FUZZ_DIR) -j$(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	@bash scripts/fuzz.sh $(FUZZ_DIR) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

ci-fuzz:
	@$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=$(CI_FUZZ_SECONDS)

soak: deps
	$(CONFIGURE_ASAN)
	cmake --build $(ASAN_DIR) -j$(JOBS) --target rivulet-soak
	$(SANITIZER_ENV) ./$(ASAN_DIR)/tests/rivulet-soak --frames $(SOAK_FRAMES)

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
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(BENCH_DIR) $(FUZZ_DIR) $(TSAN_DIR)

web:
	@JOBS=$(JOBS) RIVULET_WEB_DEPS=$(WEB_DEPS) bash scripts/web-deps.sh
	@JOBS=$(JOBS) RIVULET_WEB_DEPS=$(WEB_DEPS) bash scripts/web-deps.sh --threads
	@echo "web: configuring $(WEB_DIR)/ and $(WEB_THREADS_DIR)/ with emcmake"
	$(CONFIGURE_WEB)
	$(CONFIGURE_WEB_THREADS)
	@echo "web: compiling and linking the page's two builds"
	$(WEB_ENV) cmake --build $(WEB_DIR) --target rivulet -j$(JOBS)
	$(WEB_ENV) cmake --build $(WEB_THREADS_DIR) --target rivulet -j$(JOBS)
	cp $(addprefix $(WEB_THREADS_DIR)/,$(WEB_THREADS_FILES)) $(WEB_DIR)/
	@echo "web: built $(WEB_DIR)/index.html with index.js, index.wasm and index.data, and the"
	@echo "     build with threads in index-threads.js, .wasm, .data and .worker.js"

serve-web: web
	@echo "serve-web: serving $(WEB_DIR)/ at http://$(HOST):$(PORT)/ (Ctrl-C stops it)"
	@if [ "$(HOST)" = "0.0.0.0" ]; then \
		for a in $$(hostname -I 2>/dev/null); do echo "serve-web: on the local network: http://$$a:$(PORT)/"; done; \
	fi
	node tests/web/serve.mjs --build-dir $(WEB_DIR) --host $(HOST) --port $(PORT)

# playwright-core goes next to the build (node_modules in $(WEB_DIR)/web-test), from the lock file.
WEB_TEST_MODULES = $(WEB_DIR)/web-test

# After the page (order only): with make -j the two would otherwise both run web-deps.sh at once.
$(WEB_TEST_MODULES)/node_modules/.package-lock.json: tests/web/package.json tests/web/package-lock.json | web
	@RIVULET_WEB_DEPS=$(WEB_DEPS) bash scripts/web-deps.sh --browser
	@echo "web-test: installing playwright-core into $(WEB_TEST_MODULES)/"
	mkdir -p $(WEB_TEST_MODULES)
	cp tests/web/package.json tests/web/package-lock.json $(WEB_TEST_MODULES)/
	cd $(WEB_TEST_MODULES) && npm ci --no-audit --no-fund

web-test: web $(WEB_TEST_MODULES)/node_modules/.package-lock.json
	@RIVULET_WEB_DEPS=$(WEB_DEPS) bash scripts/web-deps.sh --browser
	node tests/web/page_test.mjs --build-dir $(WEB_DIR) --modules $(WEB_TEST_MODULES)

web-screenshot: web $(WEB_TEST_MODULES)/node_modules/.package-lock.json
	node tests/web/phone_screenshot.mjs --build-dir $(WEB_DIR) --modules $(WEB_TEST_MODULES) \
		--out docs/web-phone.png
