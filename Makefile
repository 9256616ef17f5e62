# Thin wrappers around apt-get, cmake and ctest. Deliverables land in build/.
BUILD ?= build
JOBS  ?= $(shell nproc)

# Debian packages the build, the tests and the demo need.
PACKAGES = g++ cmake make pkg-config octave liboctave-dev \
  libocct-foundation-dev libocct-modeling-data-dev libocct-modeling-algorithms-dev \
  libocct-ocaf-dev libocct-data-exchange-dev libocct-visualization-dev \
  zlib1g-dev libx11-dev xvfb xauth libgl1-mesa-dri fonts-dejavu-core libgtest-dev \
  python3-ezdxf gdal-bin admesh assimp-utils python3-stl python3-meshio \
  gmsh python3-gmsh

# Peers for make bench only.
BENCH_PACKAGES = admesh assimp-utils python3-stl python3-meshio

.PHONY: deps deps-bench build test demo bench clean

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

deps-bench:
	@$(MAKE) --no-print-directory deps PACKAGES="$(BENCH_PACKAGES)"

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) -- --no-print-directory

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

demo: build
	@cd demo && octave-cli -q --norc --no-history --eval "addpath('$(CURDIR)/$(BUILD)'); showcase"

bench: build deps-bench
	@if [ -x bench/run ]; then bench/run $(BUILD); else echo "no benchmarks yet"; fi

clean:
	rm -rf $(BUILD)
