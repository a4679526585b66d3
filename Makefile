# Front door: `make` builds build/meridox, `make run` starts it, `make test`
# builds the sanitizer test tree and runs every test.
BUILD      ?= build
TEST_BUILD ?= build-test
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE      ?= cmake

.PHONY: all run test clean

all: $(BUILD)/Makefile
	$(CMAKE) --build $(BUILD) -j $(JOBS) --target meridox

$(BUILD)/Makefile: CMakeLists.txt
	$(CMAKE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DMERIDOX_TESTS=OFF

run: all
	./$(BUILD)/meridox

$(TEST_BUILD)/Makefile: CMakeLists.txt
	$(CMAKE) -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DMERIDOX_TESTS=ON -DMERIDOX_SANITIZE=ON \
	    -DMERIDOX_E2E_BINARY=$(abspath $(BUILD))/meridox

test: all $(TEST_BUILD)/Makefile
	$(CMAKE) --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD) $(TEST_BUILD)
