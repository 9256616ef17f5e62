# Thin wrappers around apt-get, cmake and ctest. Deliverables land in build/;
# build-san/ holds the Octave-free cores and their tests under ASan and UBSan;
# build-fuzz/ the same cores under clang with the libFuzzer targets.
BUILD     ?= build
SANBUILD  ?= build-san
FUZZBUILD ?= build-fuzz
JOBS      ?= $(shell nproc)
# make fuzz: seconds per target, targets at a time; FUZZRUNS=N (with
# FUZZSEED, default 1) runs N inputs per target instead, the same each time.
FUZZTIME  ?= 180
FUZZJOBS  ?= 4
export FUZZTIME FUZZJOBS FUZZRUNS FUZZSEED

# Debian packages the build, the tests and the demo need.
PACKAGES = g++ cmake make pkg-config octave liboctave-dev \
  libocct-foundation-dev libocct-modeling-data-dev libocct-modeling-algorithms-dev \
  libocct-ocaf-dev libocct-data-exchange-dev libocct-visualization-dev \
  zlib1g-dev libfontconfig-dev libfreetype-dev libx11-dev xvfb xauth libgl1-mesa-dri fonts-dejavu-core libgtest-dev \
  python3-ezdxf gdal-bin admesh assimp-utils libassimp-dev python3-stl python3-meshio \
  gmsh python3-gmsh python3-scipy python3-shapely lib3mf-dev unzip time

# The compiler and the runtime of make fuzz.
FUZZ_PACKAGES = clang libclang-rt-14-dev

.PHONY: deps deps-fuzz build build-san fuzz test demo bench format format-check clean

# Only asks apt when something is missing, so it costs next to nothing.
deps:
	@missing=$$(dpkg-query -W -f='$${Package} $${Status}\n' $(PACKAGES) 2>/dev/null \
	  | awk '$$NF=="installed"{print $$1}' | sort > /tmp/.tvrn-have.$$$$; \
	  for p in $(PACKAGES); do grep -qx "$$p" /tmp/.tvrn-have.$$$$ || echo $$p; done; \
	  rm -f /tmp/.tvrn-have.$$$$); \
	if [ -n "$$missing" ]; then \
	  echo "installing:" $$missing; \
	  apt-get update -qq && DEBIAN_FRONTEND=noninteractive \
	    apt-get install -y -qq $$missing >/dev/null || exit 1; \
	fi

deps-fuzz: deps
	@$(MAKE) --no-print-directory deps PACKAGES="$(FUZZ_PACKAGES)"

# configure FOLDER [CMAKE OPTIONS]: configure and build one build folder.
configure = cmake -S . -B $(1) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(2) >/dev/null \
  && cmake --build $(1) -j $(JOBS) -- --no-print-directory

build: deps
	@$(call configure,$(BUILD),-DSANITIZE=OFF)

build-san: deps
	@$(call configure,$(SANBUILD),-DSANITIZE=ON)

# Every fuzz target for FUZZTIME seconds, then the table of what they did.
fuzz: deps-fuzz
	@$(call configure,$(FUZZBUILD),-DFUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
	@fuzz/run $(FUZZBUILD)

# Both suites run even when the first fails; either failing fails the target.
test: build build-san
	@rc=0; \
	(cd $(BUILD) && ctest --output-on-failure -j $(JOBS)) || rc=1; \
	echo "== under AddressSanitizer and UBSan (Octave-free cores) =="; \
	(cd $(SANBUILD) && ctest --output-on-failure -j $(JOBS)) || rc=1; \
	exit $$rc

# The demonstration shows what it does; the build before it goes to a log
# that is shown only when the build fails.
demo: deps
	@mkdir -p $(BUILD); \
	{ $(call configure,$(BUILD),-DSANITIZE=OFF); } > $(BUILD)/build.log 2>&1 \
	  || { cat $(BUILD)/build.log; echo "make demo: the build failed"; exit 1; }
	@cd demo && octave-cli -q --norc --no-history --eval "addpath('$(CURDIR)/$(BUILD)'); showcase"

# BENCH=full adds the slow solid rows, BENCH=solid runs the solid rows alone
# (see bench/run).
BENCH ?= quick
bench: build
	@if [ -x bench/run ]; then BENCH=$(BENCH) bench/run $(BUILD); else echo "no benchmarks yet"; fi

# Every .cc and .h of the tree, for format and format-check.
sources = find . \( -path './build*' -o -path './.*' \) -prune -o \
  \( -name '*.cc' -o -name '*.h' \) -type f -print0

# Applies .clang-format in place to every .cc and .h of the tree.
format:
	@$(MAKE) --no-print-directory deps PACKAGES=clang-format
	@$(sources) | xargs -0 clang-format -i

# Changes nothing; fails, naming each file, when one has drifted from
# .clang-format, so CI catches what make format would change.
format-check:
	@$(MAKE) --no-print-directory deps PACKAGES=clang-format
	@$(sources) | xargs -0 clang-format --dry-run -Werror

clean:
	rm -rf $(BUILD) $(SANBUILD) $(FUZZBUILD)
