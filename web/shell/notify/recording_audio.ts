// A stand-in for the page's audio context that keeps the frequency of every note started,
// so that tests can tell which tones a page made (an audio device is not there to listen).
export function recordingAudio(notes: number[]) {
  const param = () => ({ value: 0, setValueAtTime() {}, linearRampToValueAtTime() {}, exponentialRampToValueAtTime() {} })
  return class RecordingAudio {
    currentTime = 0
    destination = {}
    createGain() {
      return { gain: param(), connect: <T>(next: T) => next }
    }
    createOscillator() {
      const oscillator = {
        type: '',
        frequency: param(),
        connect: <T>(next: T) => next,
        start: () => notes.push(oscillator.frequency.value),
        stop() {},
      }
      return oscillator
    }
  }
}

/** The notes of the "ding" and "tick" tones. */
export const DING = [880, 1174.66]
export const TICK = [1400]
