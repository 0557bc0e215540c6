# make play: build the optimised game and start it in its game folder.   make test: sanitised build,
# every test.   make data: write the data kit's game folder (DATA\kdx.PK2, default2.lng, ...).
# GAME_DIR=<folder> plays from another folder (an installed game's, say).
JOBS ?= $(shell nproc)
TEST_DIR := build/test
UBSAN_DIR := build/ubsan
PLAY_DIR := build/release
BENCH_DIR := build/bench
FUZZ_DIR := build/fuzz
KIT_DIR := build/game
GAME_DIR ?= $(KIT_DIR)

# make test's second build: clang's UndefinedBehaviorSanitizer on the unit tests and the headless runs
# of the kit's worlds (its reports land in $(UBSAN_DIR)/ubsan-report.*). It also builds the benchmarks, so
# that `make bench` keeps building.
UBSAN_TARGETS := platform_tests engine_tests ui_tests game_tests datakit_tests launcher_tests kdx-sim kdx-datakit kdx_bench
UBSAN_TESTS := ^(platform_tests|engine_tests|ui_tests|game_tests_[0-9]+|datakit_tests|launcher_tests|kdx_sim_world|milestone_a|milestone_c|kit_worlds_sim)$$

.PHONY: setup data play test bench fuzz clean

setup:
	@bash scripts/setup.sh

test: setup
	cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DKDX_SANITIZE=ON
	cmake --build $(TEST_DIR) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	    ctest --test-dir $(TEST_DIR) --output-on-failure -j $(JOBS)
	CC=clang CXX=clang++ cmake -S . -B $(UBSAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DKDX_UBSAN=ON -DKDX_BENCH=ON
	cmake --build $(UBSAN_DIR) -j $(JOBS) --target $(UBSAN_TARGETS)
	rm -f $(UBSAN_DIR)/ubsan-report.*
	UBSAN_OPTIONS=print_stacktrace=1:log_path=$(abspath $(UBSAN_DIR))/ubsan-report \
	    ctest --test-dir $(UBSAN_DIR) --output-on-failure -j $(JOBS) -R '$(UBSAN_TESTS)' || \
	    { cat $(UBSAN_DIR)/ubsan-report.* 2>/dev/null; exit 1; }

data: setup
	cmake -S . -B $(PLAY_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DKDX_TESTS=OFF
	cmake --build $(PLAY_DIR) -j $(JOBS) --target kdx-datakit
	mkdir -p $(KIT_DIR)
	$(PLAY_DIR)/kdx-datakit $(KIT_DIR)

# The kit's folder is written only when no other game folder is given.
ifeq ($(GAME_DIR),$(KIT_DIR))
play: data
else
play: setup
	cmake -S . -B $(PLAY_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DKDX_TESTS=OFF
endif
	cmake --build $(PLAY_DIR) -j $(JOBS)
	cd $(GAME_DIR) && $(abspath $(PLAY_DIR))/kdx

bench: setup
	cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DKDX_TESTS=OFF -DKDX_BENCH=ON
	cmake --build $(BENCH_DIR) -j $(JOBS)
	$(BENCH_DIR)/bench/kdx_bench
	bash bench/first_screen_xvfb.sh $(BENCH_DIR)/kdx $(BENCH_DIR)/kdx-datakit
	bash tests/e2e/milestone_c.sh $(BENCH_DIR)/kdx-sim $(BENCH_DIR)/kdx-datakit

fuzz: setup
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKDX_TESTS=OFF -DKDX_FUZZ=ON
	cmake --build $(FUZZ_DIR) -j $(JOBS)

clean:
	rm -rf build
