#!/bin/sh
# Builds the fuzz target of the Lisp scanner and parser into BUILD_DIR and runs
# it for SECONDS seconds over a seed corpus made of tests/kb and the DL'98
# Lisp files. Usage: tests/fuzz/run.sh BUILD_DIR SECONDS [JOBS]
# Exit status: 0 when the run found nothing, nonzero otherwise.
set -eu

if [ $# -lt 2 ]; then
	echo "usage: $0 BUILD_DIR SECONDS [JOBS]" >&2
	exit 2
fi
BUILD_DIR=$1
# the objects may live elsewhere, shared by the fuzz targets: each source is
# compiled with the same flags by all of them
OBJ_DIR=${KERROW_FUZZ_OBJECTS:-$BUILD_DIR/obj}
SECONDS_TO_RUN=$2
JOBS=${3:-4}
SRC=$(cd "$(dirname "$0")/../.." && pwd)
CORPUS_DIR=${KERROW_CORPUS_DIR:-$SRC/../shared/corpus}
CXX=${CXX_FUZZ:-clang++}
FLAGS="-std=c++20 -g -O1 -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"

mkdir -p "$OBJ_DIR" "$BUILD_DIR/corpus" "$BUILD_DIR/artifacts"
# objects are rebuilt when their source is newer; a changed header makes
# them all stale, so they are dropped then
if [ -n "$(find "$SRC/Kernel" "$SRC/Kerrow" "$SRC/Owl" "$SRC/tests/fuzz" -name '*.h' -newer "$OBJ_DIR/.stamp" 2>/dev/null | head -1)" ] \
	|| [ ! -f "$OBJ_DIR/.stamp" ]; then
	rm -f "$OBJ_DIR"/*.o
	touch "$OBJ_DIR/.stamp"
fi

# the library sources the parser reaches (the kernel pulls in the TBox and all
# below it). The kernel's sources share most of their headers: they compile in
# batches of twelve, each a file of includes, in half the time.
BATCH=12
KERNEL_SOURCES=$(ls "$SRC"/Kernel/*.cpp)
BATCHES=""
i=0
set -- $KERNEL_SOURCES
while [ $# -gt 0 ]; do
	batch="$OBJ_DIR/kernel_batch_$i.cpp"
	n=0
	: > "$batch.new"
	while [ $# -gt 0 ] && [ $n -lt $BATCH ]; do
		echo "#include \"$1\"" >> "$batch.new"
		shift
		n=$((n + 1))
	done
	# a batch keeps its time stamp while its list stays the same
	if cmp -s "$batch.new" "$batch"; then rm "$batch.new"; else mv "$batch.new" "$batch"; fi
	BATCHES="$BATCHES $batch"
	i=$((i + 1))
done
SOURCES="$BATCHES $SRC/Kerrow/scanner.cpp $SRC/Kerrow/parser.cpp $SRC/tests/fuzz/fuzz_parser.cpp"
for s in $SOURCES; do echo "$s"; done | xargs -P "$JOBS" -I{} sh -c '
	src={}
	obj="$0/$(echo "$src" | sed "s|/|_|g").o"
	# a batch is stale when one of the sources it includes is newer
	stale=
	for dep in "$src" $(sed -n "s|^#include \"\(/.*\)\"\$|\1|p" "$src"); do
		[ "$dep" -nt "$obj" ] && stale=1
	done
	if [ ! -f "$obj" ] || [ -n "$stale" ]; then
		$1 $2 -I"$3/Kernel" -I"$3/Kerrow" -c "$src" -o "$obj"
	fi' "$OBJ_DIR" "$CXX" "$FLAGS" "$SRC"
OBJECTS=$(for s in $SOURCES; do echo "$OBJ_DIR/$(echo "$s" | sed "s|/|_|g").o"; done)
$CXX -fsanitize=fuzzer,address,undefined $OBJECTS -lgmpxx -lgmp -lpcre2-8 -lexpat -o "$BUILD_DIR/fuzz_parser"
# KERROW_FUZZ_BUILD_ONLY=1: build the target, do not run it
[ -z "${KERROW_FUZZ_BUILD_ONLY:-}" ] || exit 0

# seeds: small fixtures and the benchmark suites in Lisp syntax
cp "$SRC"/tests/kb/* "$BUILD_DIR/corpus/" 2>/dev/null || true
if [ -d "$CORPUS_DIR/dl98" ]; then
	cp "$CORPUS_DIR"/dl98/*.lisp "$BUILD_DIR/corpus/"
fi

cd "$BUILD_DIR"
exec ./fuzz_parser -max_total_time="$SECONDS_TO_RUN" -timeout=20 -rss_limit_mb=4096 -max_len=16384 \
	-dict="$SRC/tests/fuzz/lisp.dict" -artifact_prefix=artifacts/ -print_final_stats=1 corpus
