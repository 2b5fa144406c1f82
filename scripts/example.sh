#!/usr/bin/env bash
# Sets up, builds Kerrow (Release) and classifies the bundled example,
# then shows the taxonomy it found, and the OWL example through kerrow-owl and the OWL API.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/setup.sh
scripts/build.sh "$root/build" release >/dev/null
run="$root/build/example"
mkdir -p "$run"
cp examples/family.lisp examples/family.conf "$run/"
cd "$run"
"$root/build/Kerrow" family.conf
echo
echo "== Taxonomy of examples/family.lisp (build/example/Taxonomy.log)"
cat Taxonomy.log

echo
echo "== Inferred class hierarchy of examples/university.owl (kerrow-owl classify)"
"$root/build/kerrow-owl" classify --no-progress "$root/examples/university.owl"

if [ -f "$root/build/kerrow-owlapi-example.jar" ]; then
  echo
  echo "== The same ontology classified through the OWL API (examples/java/OwlApiExample.java)"
  cp="$root/build/kerrow.jar:$root/build/kerrow-owlapi.jar:$root/build/kerrow-owlapi-example.jar"
  for j in owlapi-distribution guava caffeine commons-io commons-codec commons-rdf-api slf4j-api \
           slf4j-nop atinject-jsr330-api hppcrt jsonld-java xz; do cp="$cp:/usr/share/java/$j.jar"; done
  for j in /usr/share/java/rdf4j-*.jar; do case $j in *-[0-9]*) ;; *) cp="$cp:$j" ;; esac; done
  java -Djava.library.path="$root/build" -cp "$cp" OwlApiExample "$root/examples/university.owl"
fi
