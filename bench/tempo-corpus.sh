#!/usr/bin/env bash
# Builds the music corpus with known tempos and keys (tests/engine/MusicCorpus.h:
# songs written as MIDI and rendered through fluidsynth with General MIDI
# soundfonts and a sampled kit, real loops from sonic-pi-samples and lmms-common,
# material without a beat and speech from espeak-ng; each as WAV, MP3, Ogg
# Vorbis and FLAC) and prints what the analysis reads of every piece, then the
# scores per part of the corpus (the part the beat check was tuned on, the part
# it never was, both) and container: tempo within 4 %, within 4 % of an octave
# or a third, any tempo given, beatless pieces given none, key exact and
# weighted (exact 1, fifth 0.5, relative 0.3, parallel 0.2), and the analysis
# CPU per minute of audio. A measurement, not a test
# (tests/engine/TempoCorpusTest.cpp holds the suite's small share to floors).
#   bench/tempo-corpus.sh [BUILD_DIR]   (default: build; the corpus is kept in BUILD_DIR/tempo-corpus)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/usage.sh
. "$root/scripts/usage.sh"
takeArguments 1 "$@"
refuseOptionAsFolder "${1:-}"
build=${1:-$root/build}
"$root/scripts/ensure-packages.sh"
TWH_TARGETS=twh_engine_bench "$root/scripts/build.sh" "$build" >/dev/null
cd "$build"
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
TWH_TEMPO_CORPUS=tempo-corpus TWH_TEMPO_TABLE=1 ./twh_engine_bench --benchmark_filter='^TrackAnalyser_corpusScores'
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
