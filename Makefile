# The two commands of the README, and a few more for maintainers.
.PHONY: play test bench dist deps deb web serve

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
	@cmake --preset web >/dev/null
	@cmake --build --preset web -j $(JOBS)
	@cmake --preset windows-x86 >/dev/null
	@cmake --build --preset windows-x86 -j $(JOBS)
	@scripts/bench

dist: deps
	@scripts/dist

# The package from a release build of its own in build/deb.
deb: deps
	@cmake --preset deb >/dev/null
	@cmake --build --preset deb -j $(JOBS)
	@cd build/deb && cpack -G DEB >/dev/null && ls $(CURDIR)/build/deb/kooll_*.deb

# The web page in build/web (index.html, page.js, kooll.js, kooll.wasm and
# nothing else: any static web host serves the folder as it is; the build tree
# is build/web-build), and a server for it on this machine only:
# http://localhost:$(PORT)/
PORT ?= 8000
web: deps
	@cmake --preset web >/dev/null
	@cmake --build --preset web -j $(JOBS)

serve: web
	@echo "Kooll at http://localhost:$(PORT)/ (Ctrl+C stops the server)"
	@python3 -m http.server --bind 127.0.0.1 --directory build/web $(PORT)
