# Thin wrapper around CMake so that a fresh Debian 12 machine needs one command.
BUILD_DIR ?= build
ASAN_DIR ?= build-asan
FUZZ_DIR ?= build-fuzz
WEB_DIR ?= build-web
WEB_PORT ?= 8025
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 30

.PHONY: deps deps-player build play-build run test test-release test-asan fuzz bench demo clean \
	web web-serve

# Warnings are errors wherever the code is tested (the tests' builds and CI).
DEV_FLAGS = -DBUILD_TESTING=ON -DSIDESLIP_WERROR=ON

deps:
	@bash scripts/install-deps.sh developer

deps-player:
	@bash scripts/install-deps.sh player

build: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(DEV_FLAGS)
	cmake --build $(BUILD_DIR) -j $(JOBS)

# A player's build: the game alone. A build folder made by `make build` is used as it is;
# a new one is set up without the tests, so their packages are not needed.
play-build: deps-player
	@if [ ! -f $(BUILD_DIR)/CMakeCache.txt ]; then \
		cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF; \
	fi
	cmake --build $(BUILD_DIR) -j $(JOBS) --target sideslip

run: play-build
	@if [ -n "$$DISPLAY" ] || [ -n "$$WAYLAND_DISPLAY" ]; then \
		$(BUILD_DIR)/sideslip $(ARGS); \
	else \
		echo "No display found: running the headless demo instead (sideslip --demo)."; \
		$(BUILD_DIR)/sideslip --demo --seconds 20 --shots $(BUILD_DIR)/demo-shots $(ARGS); \
	fi

demo: build
	$(BUILD_DIR)/sideslip --demo --seconds 20 --shots $(BUILD_DIR)/demo-shots

test-release: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

test-asan: deps
	cmake -S . -B $(ASAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSIDESLIP_SANITIZE=ON $(DEV_FLAGS)
	cmake --build $(ASAN_DIR) -j $(JOBS) --target sideslip_tests
	# llvmpipe draws on the calling thread here: its worker threads winding down at exit are what
	# LeakSanitizer's stop-the-world tracer now and then crashes on ("Tracer caught signal 11"),
	# failing a test that passed. A second try is for that crash only: real sanitizer errors repeat.
	cd $(ASAN_DIR) && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
		UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 LP_NUM_THREADS=0 \
		ctest --output-on-failure -j $(JOBS) --repeat until-pass:2

# Each decoder of outside bytes, with the files that seed its corpus.
FUZZ_SEEDS_nrbf_fuzz = tests/data/nrbf/*.nrbf tests/data/nrbf/*.map
FUZZ_SEEDS_map_file_fuzz = tests/data/nrbf/*.nrbf tests/data/nrbf/*.map
FUZZ_SEEDS_wal_fuzz = tests/data/wal/*
FUZZ_SEEDS_scenario_fuzz = tests/scenarios/*.scenario
FUZZ_SEEDS_ghost_fuzz = tests/data/ghosts/*
FUZZ_SEEDS_progress_fuzz = tests/data/progress/* tests/scenarios/files/*.sideslip
FUZZ_TARGETS = nrbf_fuzz map_file_fuzz wal_fuzz scenario_fuzz ghost_fuzz progress_fuzz

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSIDESLIP_FUZZ=ON $(DEV_FLAGS)
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target $(FUZZ_TARGETS)
	@set -e; for target in $(FUZZ_TARGETS); do \
		case $$target in \
			nrbf_fuzz) seeds="$(FUZZ_SEEDS_nrbf_fuzz)";; \
			map_file_fuzz) seeds="$(FUZZ_SEEDS_map_file_fuzz)";; \
			wal_fuzz) seeds="$(FUZZ_SEEDS_wal_fuzz)";; \
			scenario_fuzz) seeds="$(FUZZ_SEEDS_scenario_fuzz)";; \
			ghost_fuzz) seeds="$(FUZZ_SEEDS_ghost_fuzz)";; \
			progress_fuzz) seeds="$(FUZZ_SEEDS_progress_fuzz)";; \
		esac; \
		rm -rf $(FUZZ_DIR)/corpus-$$target && mkdir -p $(FUZZ_DIR)/corpus-$$target; \
		cp $$seeds $(FUZZ_DIR)/corpus-$$target/; \
		echo "Fuzzing $$target for $(FUZZ_SECONDS) s (log: $(FUZZ_DIR)/$$target.log)"; \
		$(FUZZ_DIR)/$$target -max_total_time=$(FUZZ_SECONDS) -rss_limit_mb=1024 -max_len=65536 \
			-timeout=10 -print_final_stats=1 -artifact_prefix=$(FUZZ_DIR)/$$target- \
			$(FUZZ_DIR)/corpus-$$target > $(FUZZ_DIR)/$$target.log 2>&1 \
			|| { tail -n 60 $(FUZZ_DIR)/$$target.log; exit 1; }; \
		grep -E "stat::number_of_executed_units|Done " $(FUZZ_DIR)/$$target.log || true; \
	done

test: test-release test-asan fuzz
	@echo "All test suites passed."

bench: build
	$(BUILD_DIR)/sideslip_bench

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(FUZZ_DIR) $(WEB_DIR)

# The browser build (README, "In the browser"): Debian's emscripten, and SDL2, Bullet and SQLite
# built for the web from Debian's source packages, once, inside WEB_DIR.
web: deps
	bash scripts/build-web.sh $(WEB_DIR) $(JOBS)

web-serve: web
	python3 scripts/serve-web.py $(WEB_DIR) --port $(WEB_PORT)
