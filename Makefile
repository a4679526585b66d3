# Front door: `make` builds build/meridox, `make run` starts it, `make test`
# builds the sanitizer test tree and runs every test.
BUILD      ?= build
TEST_BUILD ?= build-test
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE      ?= cmake

.PHONY: all run test install package clean

PREFIX     ?= /usr/local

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

# Honours PREFIX and DESTDIR: make install PREFIX=/usr DESTDIR=/tmp/stage
install: all
	DESTDIR=$(DESTDIR) $(CMAKE) --install $(BUILD) --prefix $(PREFIX)

# A Debian package in build/: meridox_<version>_<arch>.deb
package: all
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(TEST_BUILD)
