# The two commands of the quick start: `make run` and `make test`.
BUILD ?= build
TEST_BUILD ?= build-test
JOBS ?= $(shell nproc)
ARGS ?=
PREFIX ?= /usr/local
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 1800
SOAK_TRANSITIONS ?= 1000000
BENCH_BUILD ?= build-bench
# The benchmarks run pinned to one CPU (the last one unless told), so that the
# scheduler does not move them between CPUs mid-measurement; BENCH_CPU= runs them unpinned.
BENCH_CPU ?= $(shell echo $$(( $$(nproc) - 1 )))
BENCH_PIN = $(if $(BENCH_CPU),$(shell command -v taskset >/dev/null 2>&1 && echo taskset -c $(BENCH_CPU)))
WEB_BUILD ?= build-web
WEB_PORT ?= 8000
# Debian's emscripten runs its tools under node, which needs Debian's node modules.
EMSCRIPTEN_ENV = NODE_PATH=$${NODE_PATH:-/usr/share/nodejs}

DOCS_BUILD ?= build-docs

.PHONY: deps build run test clean
.PHONY: docs
.PHONY: gallery notes install
.PHONY: fuzz soak soak-in
.PHONY: bench
.PHONY: web serve bench-web
.PHONY: board

# The Debian packages of one target (deps-run, deps-test ...: the groups of
# scripts/deps.sh); `make deps` installs every group's.
deps:
	@scripts/deps.sh

deps-%:
	@scripts/deps.sh $*

build: deps-run
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSOMARIK_TESTS=OFF
	cmake --build $(BUILD) -j$(JOBS)

# A program that finds no display says so, gives the command that runs it
# without a window, and ends with exit status 3 (EXIT_NO_DISPLAY): for make
# that message is the whole answer, not a failure.
NO_DISPLAY_IS_ANSWER = || [ $$? -eq 3 ]

# Runs the demonstration (pass host options with ARGS="...").
run: build
	./$(BUILD)/somarik-demo $(ARGS) $(NO_DISPLAY_IS_ANSWER)

# Runs the gallery of controls on the 640x400 screen (host options with ARGS="...").
gallery: build
	./$(BUILD)/gallery/somarik-gallery $(ARGS) $(NO_DISPLAY_IS_ANSWER)

# Runs the notes editor (host options with ARGS="...", for instance
# ARGS="--drive C=$$HOME/notes").
notes: build
	./$(BUILD)/examples/notes/somarik-notes $(ARGS) $(NO_DISPLAY_IS_ANSWER)

# Installs the library, its headers and its CMake package under PREFIX.
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# The API reference from the public headers' comments, with Doxygen: $(DOCS_BUILD)/docs/api/html/index.html.
# A public call without its comment, or a comment Doxygen cannot read, fails it.
docs: deps-docs
	cmake -S . -B $(DOCS_BUILD) -DSOMARIK_TESTS=OFF -DSOMARIK_BENCH=OFF -DSOMARIK_SDL=OFF -DSOMARIK_PNG=OFF -DSOMARIK_ZLIB=OFF
	cmake --build $(DOCS_BUILD) --target docs

# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
test: deps-test
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSOMARIK_SANITIZE=ON
	cmake --build $(TEST_BUILD) -j$(JOBS)
	ctest --test-dir $(TEST_BUILD) --output-on-failure -j$(JOBS)
	JOBS=$(JOBS) fuzz/run_fuzz.sh $(FUZZ_BUILD) 60

# The fuzz targets for FUZZ_SECONDS each (side by side), going on from the corpus earlier runs left.
fuzz: deps-fuzz
	JOBS=$(JOBS) fuzz/run_fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# A seeded random walk of SOAK_TRANSITIONS input transitions through each program, with the invariants checked.
soak: build
	$(MAKE) soak-in SOAK_BUILD=$(BUILD)

# (The soak in SOAK_BUILD, a build folder configured already: `make bench` runs it in its own.)
soak-in:
	cmake --build $(SOAK_BUILD) -j$(JOBS) --target somarik-soak
	$(SOAK_BUILD)/fuzz/somarik-soak --transitions $(SOAK_TRANSITIONS) --out $(SOAK_BUILD)

# The benchmark suite in Release without sanitizers, in its own build (plus the demonstration
# built without the window host, for the memory figure), then the window host's idle CPU and
# input-to-screen latency under Xvfb. Benchmark options with ARGS="...". See docs/performance.md.
bench: deps-bench
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DSOMARIK_SANITIZE=OFF -DSOMARIK_TESTS=OFF -DSOMARIK_BENCH=ON
	cmake --build $(BENCH_BUILD) -j$(JOBS) --target somarik-bench
	cmake -S . -B $(BENCH_BUILD)/no-sdl -DCMAKE_BUILD_TYPE=Release -DSOMARIK_SANITIZE=OFF -DSOMARIK_TESTS=OFF -DSOMARIK_BENCH=OFF -DSOMARIK_SDL=OFF
	cmake --build $(BENCH_BUILD)/no-sdl -j$(JOBS) --target somarik-demo
	$(BENCH_PIN) $(BENCH_BUILD)/bench/somarik-bench --demo-no-sdl=$(BENCH_BUILD)/no-sdl/somarik-demo $(ARGS)
	$(MAKE) soak-in SOAK_BUILD=$(BENCH_BUILD)
	-bench/idle_cpu.sh $(BENCH_BUILD)/somarik-demo
	-bench/sdl_latency.sh $(BENCH_BUILD)/bench/somarik-latency

# The demonstration and the gallery as WebAssembly for the browser, built with Debian's
# emscripten into a folder of static files: $(WEB_BUILD)/web (see docs/browser.md).
web: deps-web
	$(EMSCRIPTEN_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DSOMARIK_TESTS=OFF -DSOMARIK_SDL=OFF -DSOMARIK_BENCH=OFF
	$(EMSCRIPTEN_ENV) cmake --build $(WEB_BUILD) -j$(JOBS) --target somarik-web

# Serves the page on 127.0.0.1:WEB_PORT for a local look (Ctrl+C stops it).
serve: web
	node web/serve.mjs $(WEB_BUILD)/web $(WEB_PORT)

# The browser's CPU use while the page sits idle at the menu bar, in headless Chromium.
bench-web: web
	bench/web_idle_cpu.sh $(WEB_BUILD)/web

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(FUZZ_BUILD) $(WEB_BUILD) $(DOCS_BUILD)

# The demonstration and the gallery built for an Arm Cortex-M board and run
# under QEMU on an emulated MPS2 board, every scene script compared with the
# headless host's screenshots; prints flash and RAM use, peak heap and stack.
board: deps-board
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSOMARIK_TESTS=OFF
	cmake --build $(BUILD) -j$(JOBS) --target somarik-demo somarik-gallery somarik-board-feed somarik-board-font
	JOBS=$(JOBS) board/run_scenes.sh . $(BUILD)/board/scenes $(BUILD)/somarik-demo \
	  $(BUILD)/gallery/somarik-gallery $(BUILD)/board/somarik-board-feed $(BUILD)/board/somarik-board-font
