#!/bin/sh
# Builds the fuzz target of the RDF reader (Raptor and the mapping from RDF
# graphs) into BUILD_DIR and runs it for SECONDS seconds over the seeds in
# tests/fuzz/rdf_seeds and, where the corpus is present, the conformance
# cases' RDF/XML documents. Usage: tests/fuzz/run_rdf.sh BUILD_DIR SECONDS [JOBS]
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
RAPTOR_CFLAGS=$(pkg-config --cflags raptor2)
RAPTOR_LIBS=$(pkg-config --libs raptor2)

mkdir -p "$OBJ_DIR" "$BUILD_DIR/corpus" "$BUILD_DIR/artifacts"
# objects are rebuilt when their source is newer; a changed header makes
# them all stale, so they are dropped then
if [ -n "$(find "$SRC/Kernel" "$SRC/Kerrow" "$SRC/Owl" "$SRC/tests/fuzz" -name '*.h' -newer "$OBJ_DIR/.stamp" 2>/dev/null | head -1)" ] \
	|| [ ! -f "$OBJ_DIR/.stamp" ]; then
	rm -f "$OBJ_DIR"/*.o
	touch "$OBJ_DIR/.stamp"
fi

# the structural model, the RDF parser and the mapping
# (and the functional reader and writer, through which what reads must read back)
SOURCES=$(ls "$SRC"/Owl/Rdf*.cpp "$SRC/Owl/OwlModel.cpp" "$SRC/Owl/ReadError.cpp" "$SRC/Owl/StructureBuilder.cpp" \
	"$SRC/Owl/FunctionalTokenizer.cpp" "$SRC/Owl/FunctionalReader.cpp" "$SRC/Owl/FunctionalWriter.cpp" \
	"$SRC/Owl/IriResolve.cpp" "$SRC/tests/fuzz/fuzz_rdf.cpp")
for s in $SOURCES; do echo "$s"; done | xargs -P "$JOBS" -I{} sh -c '
	src={}
	obj="$0/$(echo "$src" | sed "s|/|_|g").o"
	if [ ! -f "$obj" ] || [ "$src" -nt "$obj" ] || [ -n "$(find "$3/Owl" -name "*.h" -newer "$obj")" ]; then
		$1 $2 $4 -I"$3/Owl" -c "$src" -o "$obj"
	fi' "$OBJ_DIR" "$CXX" "$FLAGS" "$SRC" "$RAPTOR_CFLAGS"
OBJECTS=$(for s in $SOURCES; do echo "$OBJ_DIR/$(echo "$s" | sed "s|/|_|g").o"; done)
$CXX -fsanitize=fuzzer,address,undefined $OBJECTS $RAPTOR_LIBS -o "$BUILD_DIR/fuzz_rdf"
# KERROW_FUZZ_BUILD_ONLY=1: build the target, do not run it
[ -z "${KERROW_FUZZ_BUILD_ONLY:-}" ] || exit 0

# seeds: the first byte picks the syntax (0 Turtle, 1 N-Triples, 2 RDF/XML)
cp "$SRC"/tests/fuzz/rdf_seeds/* "$BUILD_DIR/corpus/"
if [ -d "$CORPUS_DIR/w3c" ]; then
	for f in "$CORPUS_DIR"/w3c/*/premise.rdf; do
		[ "$(wc -c < "$f")" -le 16000 ] || continue
		name=$(basename "$(dirname "$f")")
		{ printf '\002'; cat "$f"; } > "$BUILD_DIR/corpus/w3c-$name.rdf"
	done
fi

# Raptor's own leaks on malformed input are no finding of ours (see the file)
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$SRC/tests/lsan.supp}
cd "$BUILD_DIR"
exec ./fuzz_rdf -max_total_time="$SECONDS_TO_RUN" -timeout=20 -rss_limit_mb=4096 -max_len=16384 \
	-dict="$SRC/tests/fuzz/rdf.dict" -artifact_prefix=artifacts/ -print_final_stats=1 corpus
