# The two commands of the README, and a few more for maintainers.
.PHONY: play test bench dist deps deb

JOBS ?= $(shell nproc)

deps:
	@scripts/install-deps

play: deps
	@cmake --preset native >/dev/null
	@cmake --build --preset native -j $(JOBS) --target koollwgl
	@scripts/play

test: deps
	@scripts/test-all

bench: deps
	@cmake --preset native >/dev/null
	@cmake --build --preset native -j $(JOBS)
	@scripts/bench

dist: deps
	@scripts/dist

deb: deps
	@cmake --preset native >/dev/null
	@cmake --build --preset native -j $(JOBS) --target koollwgl koollglide
	@cd build/native && cpack -G DEB >/dev/null && ls $(CURDIR)/build/native/kooll_*.deb
