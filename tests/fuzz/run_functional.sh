#!/bin/sh
# Builds the fuzz target of the OWL functional-syntax (and OWL/XML) reader into
# BUILD_DIR and runs it for SECONDS seconds over a seed corpus made of
# tests/fuzz/owl-seeds and the W3C functional-syntax cases.
# Usage: tests/fuzz/run_functional.sh BUILD_DIR SECONDS [JOBS]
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

# the readers, the writer and the model they fill: no kernel needed
SOURCES="$SRC/Owl/OwlModel.cpp $SRC/Owl/ReadError.cpp $SRC/Owl/StructureBuilder.cpp
	$SRC/Owl/FunctionalTokenizer.cpp $SRC/Owl/FunctionalReader.cpp $SRC/Owl/FunctionalWriter.cpp
	$SRC/Owl/OwlXmlReader.cpp $SRC/Owl/IriResolve.cpp $SRC/Owl/SyntaxDetect.cpp
	$SRC/tests/fuzz/fuzz_functional.cpp"
for s in $SOURCES; do echo "$s"; done | xargs -P "$JOBS" -I{} sh -c '
	src={}
	obj="$0/$(echo "$src" | sed "s|/|_|g").o"
	if [ ! -f "$obj" ] || [ "$src" -nt "$obj" ]; then
		$1 $2 -I"$3/Owl" -c "$src" -o "$obj"
	fi' "$OBJ_DIR" "$CXX" "$FLAGS" "$SRC"
OBJECTS=$(for s in $SOURCES; do echo "$OBJ_DIR/$(echo "$s" | sed "s|/|_|g").o"; done)
$CXX -fsanitize=fuzzer,address,undefined $OBJECTS -lexpat -o "$BUILD_DIR/fuzz_functional"
# KERROW_FUZZ_BUILD_ONLY=1: build the target, do not run it
[ -z "${KERROW_FUZZ_BUILD_ONLY:-}" ] || exit 0

# seeds: small documents of our own and the W3C cases in the functional syntax
cp "$SRC"/tests/fuzz/owl-seeds/* "$BUILD_DIR/corpus/"
if [ -d "$CORPUS_DIR/w3c" ]; then
	for f in "$CORPUS_DIR"/w3c/*/*.ofn; do
		cp "$f" "$BUILD_DIR/corpus/w3c-$(basename "$(dirname "$f")")-$(basename "$f")"
	done
fi

cd "$BUILD_DIR"
exec ./fuzz_functional -max_total_time="$SECONDS_TO_RUN" -timeout=20 -rss_limit_mb=4096 -max_len=16384 \
	-dict="$SRC/tests/fuzz/owl.dict" -artifact_prefix=artifacts/ -print_final_stats=1 corpus
